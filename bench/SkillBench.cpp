// Skill effects at work: each of the seven skills used in turn on a small road before a
// fighting horde (strikes, bombs in flight and bursting, trucks driving through), against the
// same frames with no skill. Once the pools are warm, the frames between uses allocate nothing;
// a use itself may (a routine, a scheduler entry) and is counted apart.
#include "AllocCounter.h"

#include "Config/ConfigManger.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/HPManager.h"
#include "Enemy/SkillManager.h"
#include "Enemy/Zombie.h"
#include "Level/LevelController.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Render/Camera.h"
#include "Player/PlayerData.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "Squad/GameData.h"
#include "Squad/RoleBornManager.h"
#include "UI/UIManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {
using Clock = std::chrono::steady_clock;

constexpr int kFramesPerSkill = 300; // the longest effect (the rally) lasts 5 s

// The layer names go in first because the ground looks its layer up by name further down. Each
// object is held by a raw pointer only to wire it up. The horde comes last, once the level, its
// controller and the squad exist.
void Scene() {
    // A name's place in the list is its layer number, so the blank entries must stay: they hold
    // Role at 8 and Ground at 13.
    Engine::Current().System<PhysicsWorld>().SetLayerNames(
        {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Role", "Neutral", "Enemy",
         "Bullet", "Obstacle", "Ground", "Trigger", "Ragdoll", "Money"});
    GameObject::Create("Main");
    ConfigManger::Instance().Initialize();
    PlayerData::Instance().Initialize();
    UIManager::Instance().Initialize();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>()->transform()->SetPosition({0, 10, -9});
    GameObject::Create("HPManager")->AddComponent<HPManager>()->ObjHP = "Prefabs/UI/Item/HPItem";

    GameObject* ground = GameObject::Create("Ground");
    ground->layer = Physics::NameToLayer("Ground");
    // The box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height at which the
    // horde is placed. Centred at z = 50 with length 200, it runs from z = -50 to 150.
    ground->transform()->SetPosition({0, -0.5f, 50});
    ground->AddComponent<BoxCollider>()->SetSize({40, 1, 200});

    GameObject* level = GameObject::Create("Level");
    auto* data = level->AddComponent<GameData>();
    data->EffectParent = GameObject::Create("Effects", level->transform())->transform();
    data->BulletParent = GameObject::Create("Bullets", level->transform())->transform();
    auto* squad = GameObject::Create("Squad")->AddComponent<RoleBornManager>();
    squad->CharParent = GameObject::Create("Chars")->transform();
    auto* controller = level->AddComponent<LevelController>();
    controller->mGameData = data;
    controller->mRoleBornManager = squad;

    auto* horde = GameObject::Create("Horde")->AddComponent<EnemyRoleManager>();
    horde->SourceZombieObj = {"Prefabs/Enemy/Zombie1", "Prefabs/Enemy/Zombie2"};
    // Three rows of six: x runs from -3 to 3 in steps of 1.2, and z is 20, 22.5 or 25. For i = 17
    // the column is 5 and the row 2, giving x = 3 and z = 25.
    for (int i = 0; i < 18; ++i) {
        Zombie* z = horde->GeneratorZombie(
            {static_cast<float>(i % 6) * 1.2f - 3, 0, 20.0f + 2.5f * static_cast<float>(i / 6)}, nullptr,
            1 << 30);
        // Set after generation so that it replaces whatever speed the zombie was given.
        z->mSpeed = 0;
    }
}

void BM_Skill_EffectFrames(benchmark::State& state) {
    auto store = std::filesystem::temp_directory_path() / "squadrun-bench-skill";
    std::filesystem::create_directories(store);
    {
        // The app lives in this inner block so that it is destroyed before its store directory is
        // removed below.
        HeadlessApp::Options o;
        o.storeDirectory = store.string();
        HeadlessApp app(o);
        RegisterGameTypes();
        Scene();
        // One game frame is the app's frame followed by the scheduler's update. Both are inside
        // the timed span, so scheduled work that a skill leaves behind is counted in its frames.
        auto frame = [&app] {
            app.RunFrame();
            Scheduler::Instance().Update();
        };
        // Runs 7 x 300 = 2100 frames, with or without a skill at the start of each 300. It adds to
        // the caller's totals and never resets them, so they build up over iterations.
        auto cycle = [&](bool useSkills, double& seconds, uint64_t& frameAllocs, uint64_t& useAllocs) {
            for (uint32_t id = 1; id <= 7; ++id) {
                if (useSkills) {
                    // This scope closes before the frame loop, keeping the allocations of a use
                    // out of the per-frame count. The use is not timed either: the ratio covers
                    // only the frames that follow it.
                    AllocCounter::Scope use;
                    SkillManager::Instance().Create(id);
                    useAllocs += use.Allocations();
                }
                for (int f = 0; f < kFramesPerSkill; ++f) {
                    // Counting starts before the clock and is read after it, so reading the
                    // counter is not part of the measured time.
                    AllocCounter::Scope scope;
                    auto t0 = Clock::now();
                    frame();
                    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
                    frameAllocs += scope.Allocations();
                }
            }
        };
        double warmSeconds = 0;
        uint64_t warmFrames = 0, warmUses = 0;
        cycle(true, warmSeconds, warmFrames, warmUses); // every pool and label made once

        double ours = 0, base = 0;
        uint64_t allocs = 0, useAllocs = 0, baseAllocs = 0, baseUse = 0;
        for (auto _ : state) {
            // The two cycles alternate within one iteration, so slow drift of the machine touches
            // both sums alike. The plain cycle starts 300 frames after the last skill was used,
            // which gives its effect time to end.
            cycle(true, ours, allocs, useAllocs);
            cycle(false, base, baseAllocs, baseUse);
        }
        // Frames of the skill cycles only, matching what allocs counts: 3 iterations give 3 x 7 x
        // 300 = 6300. Allocations in the plain cycles are gathered but not reported.
        const double frames = static_cast<double>(state.iterations()) * 7 * kFramesPerSkill;
        state.counters["ratio"] = base > 0 ? ours / base : 0;
        state.counters["allocs_per_frame"] = static_cast<double>(allocs) / frames;
        state.counters["allocs_per_use"] =
            static_cast<double>(useAllocs) / (static_cast<double>(state.iterations()) * 7);
        UIManager::Instance().Initialize();
    }
    std::filesystem::remove_all(store);
}
// The iteration count is fixed because each iteration runs 4200 frames. The time the library
// prints covers both cycles together; the ratio counter is what compares them.
BENCHMARK(BM_Skill_EffectFrames)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
