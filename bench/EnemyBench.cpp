// Horde cost: a frame of 30 walking zombies taking hits (labels, floating numbers through their
// reuse ring) against a frame of the same zombies standing idle. Steady state allocates nothing.
#include "AllocCounter.h"

#include "Enemy/EnemyRoleManager.h"
#include "Enemy/HPManager.h"
#include "Enemy/Zombie.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Render/Camera.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "UI/UIManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// One horde serves as both sides: each iteration times a frame of it walking and being hit, then a
// frame of it idle. The ratio is therefore the cost of walking and hits over the same scene at
// rest.
void BM_Enemy_HordeFrame(benchmark::State& state) {
    auto store = std::filesystem::temp_directory_path() / "squadrun-bench-enemy";
    std::filesystem::create_directories(store);
    {
        HeadlessApp::Options o;
        o.storeDirectory = store.string();
        HeadlessApp app(o);
        RegisterGameTypes();
        Engine::Current().System<PhysicsWorld>().SetLayerNames(
            {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Role", "Neutral",
             "Enemy", "Bullet", "Obstacle", "Ground", "Trigger", "Ragdoll", "Money"});
        GameObject::Create("Main");
        UIManager::Instance().Initialize();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->transform()->SetPosition({0, 10, -9});
        GameObject::Create("HPManager")->AddComponent<HPManager>()->ObjHP = "Prefabs/UI/Item/HPItem";

        // Places 30 zombies in five rows of six: x runs from -5 to 5 in steps of 2 and z from 400
        // to 404. Zombie 7, for example, stands at x = -3, z = 401.
        auto makeHorde = [](const char* name) {
            auto* manager = GameObject::Create(name)->AddComponent<EnemyRoleManager>();
            manager->SourceZombieObj = {"Prefabs/Enemy/Zombie1", "Prefabs/Enemy/Zombie2"};
            for (int i = 0; i < 30; ++i)
                manager->GeneratorZombie(
                    {static_cast<float>(i % 6) * 2 - 5, 0, 400.0f + static_cast<float>(i / 6)}, nullptr,
                    1 << 30);
            return manager;
        };
        EnemyRoleManager* walking = makeHorde("Walking");
        GameObject* far = GameObject::Create("Far");
        far->transform()->SetPosition({0, 0, -100000}); // never reached while measuring
        for (const Ref<Zombie>& z : walking->enemyZombie)
            z->SetTargetTrs(far->transform());

        // Hits land on zombies 0, 6, 12, 18 and 24, the first of each row, so the list must keep
        // at least 25 entries for the whole run. Damage comes before the app's frame so that its
        // follow-up work falls inside the timed span.
        auto frame = [&app](EnemyRoleManager* horde, bool hit) {
            if (hit)
                for (int i = 0; i < 5; ++i)
                    horde->enemyZombie[static_cast<size_t>(i * 6)]->OnDamage(3);
            app.RunFrame();
            Scheduler::Instance().Update();
        };
        for (int i = 0; i < 120; ++i) // numbers fill the screen and start coming back
            frame(walking, true);

        double ours = 0, base = 0;
        uint64_t allocs = 0;
        for (auto _ : state) {
            // Read right after the first timed frame, so the count leaves out the state changes
            // and the idle frame below.
            AllocCounter::Scope scope;
            auto t0 = Clock::now();
            frame(walking, true);
            auto t1 = Clock::now();
            allocs += scope.Allocations();
            // Both state switches sit between the timed spans, so neither side pays for them. The
            // second one sets the horde walking again for the next iteration.
            for (const Ref<Zombie>& z : walking->enemyZombie)
                z->ChangeState(EnemyState::Idle);
            auto t2 = Clock::now();
            frame(walking, false);
            auto t3 = Clock::now();
            for (const Ref<Zombie>& z : walking->enemyZombie)
                z->ChangeState(EnemyState::Searching);
            ours += std::chrono::duration<double>(t1 - t0).count();
            base += std::chrono::duration<double>(t3 - t2).count();
        }
        state.counters["ratio"] = base > 0 ? ours / base : 0;
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocs) / static_cast<double>(state.iterations());
        UIManager::Instance().Initialize();
    }
    // The inner block has ended by now, so the app is already destroyed when its store directory
    // is deleted.
    std::filesystem::remove_all(store);
}
// A fixed count keeps runs comparable: the horde always walks 120 warm-up frames and 600 measured
// ones.
BENCHMARK(BM_Enemy_HordeFrame)->Iterations(600);
} // namespace
