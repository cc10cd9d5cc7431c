// Whole-run costs on the real game: the worst fight at the finish against the physics step of
// the same bodies, a full level played by the seeker bot against the clock, and allocations per
// frame of a run in steady state.
#include "AllocCounter.h"

#include "Config/ConfigManger.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/Zombie.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SmallBlocks.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BulletMemory.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PlayerData.h"
#include "Shell/GameTypes.h"
#include "Squad/ForwardMovement.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"
#include "Squad/WeaponUnit.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kWorstFightLevel = 1;
constexpr uint32_t kSeed = 1;
constexpr int kMaxFrames = 60 * 60 * 3;

// A seeded game on a fresh store, launched at one level; leaves no store or tables behind.
class BootedGame {
public:
    explicit BootedGame(int level) {
        char pattern[] = "/tmp/squadrun-bench-run.XXXXXX";
        if (const char* made = mkdtemp(pattern)) _store = made;
        LevelRun::Seed(kSeed);
        HeadlessApp::Options options;
        options.storeDirectory = _store;
        _app = std::make_unique<HeadlessApp>(options);
        RegisterGameTypes();
        _run = std::make_unique<LevelRun>(*_app);
        const auto t0 = Clock::now();
        _ready = _run->Launch(level) && _run->WaitReady(60 * 60);
        _loadSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
    }
    ~BootedGame() {
        UIManager::Instance().Initialize(); // panels drop their listeners before the engine goes
        _run.reset();
        _app.reset();
        ConfigManger::Instance().Clear();
        LevelRun::Unseed();
        Time::timeScale = 1;
        std::error_code ec;
        if (!_store.empty()) std::filesystem::remove_all(_store, ec);
    }
    BootedGame(const BootedGame&) = delete;
    BootedGame& operator=(const BootedGame&) = delete;

    [[nodiscard]] bool ready() const { return _ready; }
    // Menu to a ready level, the first time.
    [[nodiscard]] double loadSeconds() const { return _loadSeconds; }
    HeadlessApp& app() { return *_app; }
    LevelRun& run() { return *_run; }

private:
    std::string _store;
    std::unique_ptr<HeadlessApp> _app;
    std::unique_ptr<LevelRun> _run;
    bool _ready = false;
    double _loadSeconds = 0;
};

// The level played as squadrun-sim plays it: the seeker steers, and a skill zone's choice
// is taken on the spot.
class SeekerPlay {
public:
    explicit SeekerPlay(BootedGame& game) : _game(game), _screens(game.app()), _bot(RunBot::Make("seeker")) {
        game.run().Start();
        _bot->Begin(game.app());
    }
    bool Frame() {
        if (UIManager::Instance().IsTheUIShowing("SkillChooseUI") && !_screens.ChooseSkill()) return false;
        _game.run().Frame(*_bot);
        return true;
    }

private:
    BootedGame& _game;
    ScreenFlow _screens;
    std::unique_ptr<RunBot> _bot;
};

int LiveBullets() {
    LevelController* lc = LevelController::Instance();
    GameData* data = lc ? lc->mGameData.Get() : nullptr;
    Transform* parent = data ? data->BulletParent.Get() : nullptr;
    int n = 0;
    for (int i = 0; parent && i < parent->childCount(); ++i)
        n += parent->GetChild(i)->gameObject()->activeSelf() ? 1 : 0;
    return n;
}

// The finish fight at its worst: 40 soldiers at fire-rate level 9, 200 walking zombies that
// do not die, 20 standing columns, labels and damage numbers on screen.
bool SetUpWorstFight(BootedGame& game) {
    LevelController* lc = LevelController::Instance();
    LevelGenerator* gen = LevelGenerator::Instance();
    RoleBornManager* squad = lc ? lc->mRoleBornManager.Get() : nullptr;
    EnemyRoleManager* enemies = EnemyRoleManager::Instance();
    GamePools* pools = GamePools::Instance();
    Transform* finish = gen ? gen->FinishTarget.Get() : nullptr;
    if (!squad || !enemies || !pools || !finish || !lc->mForwardMovement || !squad->soldierObj())
        return false;

    game.run().Start();
    game.app().RunFrames(2);
    PlayerData& player = PlayerData::Instance();
    player.FireRateLv.SetValue(9);
    player.SaveShootSpeed();

    // The squad stands just short of the finish trigger, clear of the road's obstacles.
    const float finishZ = finish->position().z;
    Transform* forward = lc->mForwardMovement->transform();
    forward->SetPosition({forward->position().x, forward->position().y, finishZ - 5});

    // Joined as captives join, numbers alternating so no two neighbours merge.
    const int first = squad->soldiers().empty() ? 1 : squad->soldiers().front()->mNumber();
    for (int i = 1; squad->GetRoleCount() < 40; ++i) {
        GameObject* go = pools->Spawn(squad->soldierObj(), squad->CharParent.Get());
        auto* role = go ? go->GetComponent<RoleUnit>() : nullptr;
        if (!role) return false;
        go->SetActive(true);
        // Newcomers line up to the right, so each one's left neighbour is the one before.
        go->transform()->SetLocalPosition({100.0f + static_cast<float>(i), 0.5f, 0});
        role->Init(first * (i % 2 ? 2 : 4));
        squad->CollectSoldier(role, nullptr);
    }
    // The end-of-road sequence in this same frame: a row of 40 is wider than the road and
    // would drop off its edges while still running.
    lc->RoadFinish();

    // Columns along both edges between the squad and the horde: some fire hits them.
    const Template* column = Resources::LoadTemplate("Prefabs/Level/Column");
    if (!column) return false;
    for (int i = 0; i < 20; ++i) {
        GameObject* go = Resources::Instantiate(column);
        const float x = i % 2 ? 5.0f : -5.0f;
        go->transform()->SetPosition({x, 0, finishZ + 9 + static_cast<float>(i / 2) * 2});
        if (auto* target = go->GetComponent<RoleTarget>()) target->SetNumber(kWorstFightLevel, 1 << 30);
    }

    // The horde walks into range from just beyond it: bullets fly most of their time-out
    // (48 units) before they hit, and the horde is still walking when timing ends.
    RoleUnit* target = squad->GetSoldierTarget();
    for (int i = 0; i < 200; ++i) {
        const Vector3 at{static_cast<float>(i % 10) - 4.5f, 0,
                         finishZ + 56 + static_cast<float>(i / 10) * 1.2f};
        if (!enemies->GeneratorZombie(at, target, 1 << 30)) return false;
    }
    // Walk to the stand points, the idle-fire delay, then bullets and numbers fill the screen.
    game.app().RunFrames(60 * 4);
    return squad->GetRoleCount() == 40 && enemies->GetEnemyRoleCount() >= 200;
}

void BM_Run_WorstFrame(benchmark::State& state) {
    BootedGame game(kWorstFightLevel);
    if (!game.ready() || !SetUpWorstFight(game)) {
        state.SkipWithError("the worst-case fight could not be set up");
        return;
    }
    PhysicsWorld& physics = Engine::Current().System<PhysicsWorld>();
    // The lone step advances the same world, so it runs on every fourth frame only: bullets
    // keep close to the flight time a real frame gives them.
    double frame = 0, step = 0;
    int64_t frames = 0, steps = 0, bullets = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        game.app().RunFrame();
        auto t1 = Clock::now();
        frame += std::chrono::duration<double>(t1 - t0).count();
        bullets += LiveBullets();
        if (++frames % 4 != 0) continue;
        auto t2 = Clock::now();
        physics.FixedStep(Time::fixedDeltaTime);
        step += std::chrono::duration<double>(Clock::now() - t2).count();
        ++steps;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frame / n * 1e6;
    const double stepMean = steps > 0 ? step / static_cast<double>(steps) : 0;
    state.counters["physics_us"] = stepMean * 1e6;
    state.counters["ratio"] = stepMean > 0 ? frame / n / stepMean : 0;
    state.counters["bullets"] = static_cast<double>(bullets) / n;
    state.counters["zombies"] =
        EnemyRoleManager::Instance() ? EnemyRoleManager::Instance()->GetEnemyRoleCount() : 0;
}
BENCHMARK(BM_Run_WorstFrame)->Unit(benchmark::kMicrosecond)->Iterations(400);

// This thread's CPU time: on a loaded machine the wall clock also counts other processes' turns.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_Run_Headless(benchmark::State& state) {
    double sim = 0, wall = 0, cpu = 0;
    int won = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        const double c0 = ThreadCpuSeconds();
        BootedGame game(static_cast<int>(state.range(0)));
        if (!game.ready()) {
            state.SkipWithError("the level did not get ready");
            return;
        }
        SeekerPlay play(game);
        while (game.run().result().frames < kMaxFrames && !UIManager::Instance().IsTheUIShowing("GameOverUI"))
            if (!play.Frame()) break;
        sim += Time::time;
        won += game.run().result().result == Status::Victory ? 1 : 0;
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        cpu += ThreadCpuSeconds() - c0;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["sim_per_wall"] = wall > 0 ? sim / wall : 0;
    state.counters["sim_per_cpu"] = cpu > 0 ? sim / cpu : 0;
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.counters["won"] = won;
}
// The cheapest level, a middle one and a late one: the world grows with the level.
BENCHMARK(BM_Run_Headless)->Unit(benchmark::kMillisecond)->Iterations(2)->Arg(1)->Arg(30)->Arg(60);

void BM_Run_SteadyAllocations(benchmark::State& state) {
    BootedGame game(static_cast<int>(state.range(0)));
    if (!game.ready()) {
        state.SkipWithError("the level did not get ready");
        return;
    }
    SeekerPlay play(game);
    // Warm-up: the pools, routines and labels meet what the run draws.
    for (int f = 0; f < 60 * 5; ++f)
        play.Frame();
    uint64_t allocs = 0;
    int64_t frames = 0, growth = 0;
    const Engine& engine = Engine::Current();
    // What a pool filling to its working size takes from the heap: objects, blocks of the small
    // block sets, blocks of Bullet's free lists; and a key the store never held (a fresh
    // profile's first coin), which stays for good.
    auto grown = [&engine] {
        return engine.objectsCreated() + SmallBlocks::Components().chunkCount() +
               SmallBlocks::Routines().chunkCount() + BulletMemory::Grown() + PlayerPrefs::Store().Count();
    };
    for (auto _ : state) {
        for (int f = 0; f < 60; ++f) {
            const bool skill = UIManager::Instance().IsTheUIShowing("SkillChooseUI");
            const uint64_t made = grown();
            AllocCounter::Scope scope;
            if (!play.Frame()) break;
            // A skill choice opens panels and spawns; it is not a steady frame.
            if (skill) continue;
            // Nor is one in which a pool grew or a panel was first shown.
            if (grown() != made) {
                ++growth;
                continue;
            }
            allocs += scope.Allocations();
            ++frames;
        }
    }
    state.counters["allocs_per_frame"] =
        frames > 0 ? static_cast<double>(allocs) / static_cast<double>(frames) : 0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["growth_frames"] = static_cast<double>(growth);
}
// Level 10 breaks columns and plays tweens the first level never does.
BENCHMARK(BM_Run_SteadyAllocations)->Unit(benchmark::kMillisecond)->Iterations(10)->Arg(1)->Arg(10);

// From the menu to a ready level 30 (road built, first soldier in place), the first time in the
// process and then again: the second load finds templates parsed and sounds decoded, as every
// level after the first does.
void BM_Level_Load(benchmark::State& state) {
    constexpr int kLoadLevel = 30;
    double first = 0, second = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Resources::UnloadAll();
        AudioClip::ClearCache();
        state.ResumeTiming();
        BootedGame game(kLoadLevel); // boots and loads once
        if (!game.ready()) {
            state.SkipWithError("the level did not get ready");
            return;
        }
        first += game.loadSeconds();
        const auto t0 = Clock::now();
        if (!game.run().Launch(kLoadLevel) || !game.run().WaitReady(60 * 60)) {
            state.SkipWithError("the second load did not get ready");
            return;
        }
        second += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_ms"] = first / n * 1e3;
    state.counters["second_ms"] = second / n * 1e3;
    state.counters["ratio"] = second > 0 ? first / second : 0;
}
BENCHMARK(BM_Level_Load)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
