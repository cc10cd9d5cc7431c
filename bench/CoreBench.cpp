// Frame-loop costs: dispatch against a plain virtual loop, routine resumption, and a steady
// scene that must not allocate.
#include "AllocCounter.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Shell/Scheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

int g_sink = 0;

class Ticker : public Component {
public:
    void Update() override { ++_n; }
    int _n = 0;
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
struct PlainTicker : PlainBase {
    void Update() override { ++_n; }
    int _n = 0;
};
// One object of a second type in the list: with a single type the compiler may guess the
// target and inline it, and the baseline would make no virtual calls at all.
struct PlainIdle : PlainBase {
    void Update() override {}
};

void BM_Frame_Dispatch(benchmark::State& state) {
    constexpr int kCount = 10000;
    Engine engine;
    for (int i = 0; i < kCount; ++i)
        GameObject::Create("T")->AddComponent<Ticker>();
    engine.Frame(1.0f / 60); // Start runs once; lists settle
    // The plain objects side by side in one block, as tightly as they can be.
    std::vector<PlainTicker> plain(kCount - 1);
    PlainIdle idle;
    std::vector<PlainBase*> raw;
    for (PlainTicker& p : plain)
        raw.push_back(&p);
    raw.push_back(&idle);
    auto plainPass = [&] {
        for (PlainBase* p : raw)
            p->Update();
        benchmark::ClobberMemory();
    };
    // Each side is timed right after an untimed pass of its own, so both run from whatever
    // part of their data the caches hold, not from what the other side left there.
    double ours = 0, base = 0;
    for (auto _ : state) {
        engine.Frame(1.0f / 60);
        auto t0 = Clock::now();
        engine.Frame(1.0f / 60);
        auto t1 = Clock::now();
        plainPass();
        auto t2 = Clock::now();
        plainPass();
        auto t3 = Clock::now();
        ours += std::chrono::duration<double>(t1 - t0).count();
        base += std::chrono::duration<double>(t3 - t2).count();
    }
    state.counters["ratio"] = base > 0 ? ours / base : 0;
    state.counters["frame_us"] = ours / static_cast<double>(state.iterations()) * 1e6;
    state.counters["plain_us"] = base / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_Frame_Dispatch)->Unit(benchmark::kMicrosecond);

class Waiter : public Component {
public:
    Routine EveryFrame() {
        for (;;)
            co_await NextFrame();
    }
    Routine Slow() {
        for (;;)
            co_await WaitForSeconds(0.5f);
    }
};

void BM_Routine_Resume(benchmark::State& state) {
    constexpr int kCount = 1000;
    Engine engine;
    for (int i = 0; i < kCount; ++i) {
        auto* w = GameObject::Create("W")->AddComponent<Waiter>();
        w->StartRoutine(w->EveryFrame());
    }
    engine.Frame(1.0f / 60);
    for (auto _ : state)
        engine.Frame(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_Routine_Resume)->Unit(benchmark::kMicrosecond);

// Scheduler entries bound to a component, as buttons and panels bind theirs.
class Scheduled : public Component {
public:
    void Tick() { ++g_sink; }
};

void BM_Frame_SteadyAllocations(benchmark::State& state) {
    constexpr int kObjects = 1000;
    Engine engine;
    Scheduler scheduler;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* go = GameObject::Create("Idle");
        go->AddComponent<Ticker>();
        auto* w = go->AddComponent<Waiter>();
        w->StartRoutine(i % 2 ? w->Slow() : w->EveryFrame());
        auto* s = go->AddComponent<Scheduled>();
        auto cb = OnScheduler::Bind<&Scheduled::Tick>(s);
        if (i % 3 == 0) scheduler.AddTimer(0.25f, true, cb);
        if (i % 3 == 1) scheduler.AddFrame(2, true, cb);
        if (i % 3 == 2 && i < 100) scheduler.AddUpdator(cb);
    }
    engine.Frame(1.0f / 60);
    scheduler.Update();
    uint64_t allocs = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        AllocCounter::Scope scope;
        for (int f = 0; f < 1000; ++f) {
            engine.Frame(1.0f / 60);
            scheduler.Update();
        }
        allocs += scope.Allocations();
        frames += 1000;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_Frame_SteadyAllocations)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
