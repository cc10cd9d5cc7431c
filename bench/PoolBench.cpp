// Pool cost: one spawn, activation and return of a pooled object against the floor of the
// same moves (reparent, activate, deactivate) on an object that is already there.
#include "AllocCounter.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/Resources.h"
#include "Squad/GamePools.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
using Clock = std::chrono::steady_clock;

// Times a pooled object's round trip through GamePools and, in the same pass, the bare reparent
// and activation calls on one standing object, then reports the first as a multiple of the second.
// A throwaway prefab folder becomes the resource root, the template is loaded from it, and one
// spawn before the loop leaves an instance for the timed passes to reuse.
void BM_Pool_SpawnDespawn(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "squadrun-bench-pool";
    std::filesystem::create_directories(dir / "Prefabs");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the template is loaded.
    std::ofstream(dir / "Prefabs/Bullet.json") << R"({"name": "Bullet", "children": [{"name": "Trail"}]})";
    ResourcePath::SetRoots({dir.string()});
    Resources::UnloadAll();
    {
        Engine engine;
        GameObject* main = GameObject::Create("Main");
        GameObject* parent = GameObject::Create("Bullets");
        const Template* bullet = Resources::LoadTemplate("Prefabs/Bullet");
        GamePools* pools = GamePools::Instance();
        pools->Despawn(pools->Spawn(bullet, parent->transform())); // the first instance is made here
        GameObject* floor = GameObject::Create("Floor");
        double ours = 0, base = 0;
        uint64_t allocs = 0;
        for (auto _ : state) {
            AllocCounter::Scope scope;
            auto t0 = Clock::now();
            GameObject* go = pools->Spawn(bullet, parent->transform());
            go->SetActive(true);
            pools->Despawn(go);
            auto t1 = Clock::now();
            allocs += scope.Allocations();
            // Mirrors the round trip above: in under the parent and on, then away under another
            // parent and off, which is also the state the next pass starts from.
            floor->transform()->SetParent(parent->transform(), true);
            floor->SetActive(true);
            floor->transform()->SetParent(main->transform(), true);
            floor->SetActive(false);
            auto t2 = Clock::now();
            ours += std::chrono::duration<double>(t1 - t0).count();
            base += std::chrono::duration<double>(t2 - t1).count();
        }
        // With 3 ms in ours and 2 ms in base the ratio is 1.5; a zero base reports 0 instead of
        // dividing.
        state.counters["ratio"] = base > 0 ? ours / base : 0;
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocs) / static_cast<double>(state.iterations());
    }
    // Runs after the inner block has destroyed the engine.
    Resources::UnloadAll();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Pool_SpawnDespawn);
} // namespace
