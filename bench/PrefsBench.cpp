// Reading the profile every frame: stored-value wrappers against looking the same keys up
// in the store each time, and the store's idle save tick, which must not allocate.
#include "AllocCounter.h"

#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PrefsFloat.h"
#include "Player/PrefsInt.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

// Compares two ways of reading the same four stored values: through PrefsInt and PrefsFloat
// objects built once before the loop, and through PlayerPrefs by key on each read. Each pass times
// 100 rounds of both, and the wrapper side also carries one save tick and the allocation count.
// The store lives in a fresh temporary folder, which is removed at the end.
void BM_Prefs_FrameReads(benchmark::State& state) {
    // An in-memory store with a profile-sized set of keys; nothing here touches the disk.
    char folder[] = "/tmp/squadrun-bench-XXXXXX";
    // mkdtemp replaces the X's in the array with the name it made, so the path is good for use
    // after this call.
    if (::mkdtemp(folder) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    PlayerPrefs::SetDirectory(folder);
    for (int i = 0; i < 40; ++i)
        PlayerPrefs::SetInt("Filler" + std::to_string(i), i);
    PlayerPrefs::SetInt("Gold", 1234);
    PlayerPrefs::SetInt("FireRateLv", 3);
    PlayerPrefs::SetInt("key_SceneLevel", 7);
    PlayerPrefs::SetFloat("ShootSpeed", 0.25f);
    // Saved before timing, and the loop then only reads, so the ticks there have no new values to
    // write.
    PlayerPrefs::Save();
    PrefsInt gold("Gold", 0), fireRate("FireRateLv", 1), level("key_SceneLevel", 1);
    PrefsFloat shootSpeed("ShootSpeed", -1);

    double ours = 0, base = 0;
    uint64_t allocs = 0;
    double realtime = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        AllocCounter::Scope scope;
        for (int i = 0; i < 100; ++i) {
            // The three integers add up to 1234 + 3 + 7 = 1244 here and in the keyed loop below;
            // handing the sum to DoNotOptimize keeps the reads from being removed.
            benchmark::DoNotOptimize(gold.GetValue() + fireRate.GetValue() + level.GetValue());
            benchmark::DoNotOptimize(shootSpeed.GetValue());
            benchmark::ClobberMemory(); // each frame reads afresh
        }
        // The clock passed in moves on by a sixtieth of a second per pass, so 60 passes make one
        // second.
        PlayerPrefs::Tick(realtime += 1.0 / 60);
        allocs += scope.Allocations();
        auto t1 = Clock::now();
        for (int i = 0; i < 100; ++i) {
            benchmark::DoNotOptimize(PlayerPrefs::GetInt("Gold") + PlayerPrefs::GetInt("FireRateLv") +
                                     PlayerPrefs::GetInt("key_SceneLevel"));
            benchmark::DoNotOptimize(PlayerPrefs::GetFloat("ShootSpeed"));
            benchmark::ClobberMemory();
        }
        auto t2 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
    std::string file = std::string(folder) + "/" + std::string(KeyValueStore::kFileName);
    // The file goes first because rmdir removes only an empty directory.
    std::remove(file.c_str());
    ::rmdir(folder);
}
BENCHMARK(BM_Prefs_FrameReads)->Unit(benchmark::kMicrosecond);

} // namespace
