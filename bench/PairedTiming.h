// The timed loop of a benchmark that sets our code against a plain baseline doing the same work
// in the same run: each iteration times ours, its allocations counted, then the baseline, so the
// two see the same minutes of a machine whose speed drifts.
#pragma once

#include "AllocCounter.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

class PairedTiming {
public:
    template <class Ours, class Base> void Iteration(Ours&& ours, Base&& base) {
        using Clock = std::chrono::steady_clock;
        const auto t0 = Clock::now();
        {
            AllocCounter::Scope scope;
            ours();
            _allocs += scope.Allocations();
        }
        const auto t1 = Clock::now();
        base();
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        _ours += std::chrono::duration<double>(t1 - t0).count();
        _base += std::chrono::duration<double>(t2 - t1).count();
    }
    // `ratio` (ours over the baseline) and `allocs_per_frame` (ours, per iteration).
    void Report(benchmark::State& state) const {
        state.counters["ratio"] = _base > 0 ? _ours / _base : 0;
        state.counters["allocs_per_frame"] =
            static_cast<double>(_allocs) / static_cast<double>(state.iterations());
    }

private:
    double _ours = 0, _base = 0;
    uint64_t _allocs = 0;
};
