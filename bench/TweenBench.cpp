// One tween step over 10,000 running local moves against a plain loop that computes the same
// out-quad yoyo values into the same transforms.
#include "PairedTiming.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Tween/Easing.h"
#include "Platform/Tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// State for one hand-computed move; elapsed is kept within one there-and-back trip of 2 *
// duration.
struct PlainTween {
    Transform* target;
    Vector3 start, end;
    float elapsed, duration;
};

void BM_Tween_Update(benchmark::State& state) {
    constexpr int kTweens = 10000;
    constexpr float kStep = 1.0f / 64;
    auto engine = std::make_unique<Engine>();
    std::vector<Transform*> targets;
    std::vector<PlainTween> plain;
    TweenSystem& tweens = Tweens::System();
    for (int i = 0; i < kTweens; ++i) {
        targets.push_back(GameObject::Create("T")->transform());
        // Durations run from 0.5 to 2 s in steps of 0.25, so the moves do not all turn round on
        // the same step.
        float duration = 0.5f + static_cast<float>(i % 7) * 0.25f;
        Vector3 to{static_cast<float>(i % 13), 1, 2};
        // Looping without end keeps every move running however many iterations the library
        // chooses, so the load stays constant.
        Tweens::LocalMove(targets.back(), to, duration).SetLoops(-1, LoopType::Yoyo);
        // The empty start stands for the origin, where a newly created object sits. Both sides
        // write to the same transforms, so start, end and duration must match the tween's.
        plain.push_back({targets.back(), {}, to, 0, duration});
    }
    tweens.Animate(kStep, kStep); // warm-up: start values read
    for (PlainTween& p : plain)
        p.elapsed = kStep; // the same clock as the tweens

    PairedTiming timing;
    for (auto _ : state)
        timing.Iteration([&] { tweens.Animate(kStep, kStep); },
                         [&] {
                             for (PlainTween& p : plain) {
                                 p.elapsed += kStep;
                                 if (p.elapsed >= 2 * p.duration)
                                     p.elapsed = std::fmod(p.elapsed, 2 * p.duration);
                                 // The whole part of q numbers the leg and the fraction is the
                                 // progress along it; odd legs run backwards. With duration 0.5
                                 // and elapsed 0.875, q is 1.75, whole is 1 and u is 0.75, so t is
                                 // 0.25 and out-quad gives 0.4375 of the way.
                                 float q = p.elapsed / p.duration;
                                 float whole = std::floor(q);
                                 float u = q - whole;
                                 float t = (static_cast<int>(whole) & 1) ? 1 - u : u;
                                 float e = Easing::Evaluate(Ease::OutQuad, t);
                                 p.target->SetLocalPosition(p.start + (p.end - p.start) * e);
                             }
                         });
    timing.Report(state);
    state.counters["running"] = tweens.activeCount();
}
BENCHMARK(BM_Tween_Update)->Unit(benchmark::kMicrosecond);
} // namespace
