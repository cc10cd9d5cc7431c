// One scheduler step over 1,000 entries (looping frame entries, looping timers, updators)
// against a plain loop making the same number of calls through std::function.
#include "PairedTiming.h"

#include "Platform/Core/Object.h"
#include "Platform/Core/Time.h"
#include "Shell/Scheduler.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

int64_t g_calls = 0;

// Bound like the game's buttons and panels: scene objects, so every call checks the handle.
struct Target : Object {
    void Tick() { ++g_calls; }
};

void BM_Scheduler_Step(benchmark::State& state) {
    constexpr int kFrames = 400, kTimers = 300, kUpdators = 300;
    constexpr float kStep = 1.0f / 64; // exact in binary, so the timers fall due every step
    ::Time::Reset();

    std::vector<std::unique_ptr<Target>> targets;
    Scheduler scheduler;
    for (int i = 0; i < kFrames + kTimers + kUpdators; ++i) {
        targets.push_back(std::make_unique<Target>());
        const OnScheduler cb = OnScheduler::Bind<&Target::Tick>(targets.back().get());
        if (i < kFrames) {
            scheduler.AddFrame(1, true, cb);
        } else if (i < kFrames + kTimers) {
            scheduler.AddTimer(kStep, true, cb);
        } else {
            scheduler.AddUpdator(cb);
        }
    }

    const auto step = [&] {
        ::Time::time += kStep;
        scheduler.Update();
    };
    g_calls = 0;
    step(); // warm-up; also tells how many calls one step makes
    const int64_t callsPerStep = g_calls;

    int64_t plainCalls = 0;
    std::vector<std::function<void()>> plain(static_cast<size_t>(callsPerStep),
                                             [&plainCalls] { ++plainCalls; });

    PairedTiming timing;
    for (auto _ : state)
        timing.Iteration(step, [&] {
            for (const auto& f : plain)
                f();
        });
    const auto n = static_cast<double>(state.iterations());
    timing.Report(state);
    state.counters["calls_per_step"] = static_cast<double>(callsPerStep);
    state.counters["calls_match"] = g_calls == callsPerStep * static_cast<int64_t>(n + 1) ? 1 : 0;
    benchmark::DoNotOptimize(plainCalls);
    ::Time::Reset();
}
BENCHMARK(BM_Scheduler_Step)->Unit(benchmark::kMicrosecond);
} // namespace
