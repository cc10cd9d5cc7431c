// One animator frame over 1,000 soldiers shaped like the game's (spine, two legs, two arms; an
// idle and a run state, six any-state triggers), against a plain loop that advances the same
// clocks and writes the same curve values into a twin set of transforms. The twins must end
// in the very same poses, or the benchmark fails.
#include "PairedTiming.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Animation/AnimatorSystem.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The first and last keys hold the same value, so a looping clip closes without a jump. Swing(0.5,
// 30) goes from -30 at 0 to 30 at 0.25 and back to -30 at 0.5.
AnimationCurve Swing(float length, float amplitude) {
    return AnimationCurve({{0, -amplitude, 0, 0}, {length / 2, amplitude, 0, 0}, {length, -amplitude, 0, 0}});
}
// Two rises per loop: Bob(2) is 1 at 0, 1 and 2, and 1.05 at 0.5 and 1.5.
AnimationCurve Bob(float length) {
    float q = length / 4;
    return AnimationCurve(
        {{0, 1, 0, 0}, {q, 1.05f, 0, 0}, {2 * q, 1, 0, 0}, {3 * q, 1.05f, 0, 0}, {length, 1, 0, 0}});
}

AnimatorState Looping(std::string name, float length, std::vector<AnimationTrack> tracks) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = true;
    s.clip.tracks = std::move(tracks);
    return s;
}

// The clip data both sides play: idle bobs the spine, run swings the legs and bobs faster.
struct Clips {
    // These lengths must match the ones given to the curves below. The plain loop wraps its clocks
    // by them and the animator's clips take them as their length.
    float idleLength = 2, runLength = 0.5f;
    AnimationCurve idleBob = Bob(2), runBob = Bob(0.5f), leg = Swing(0.5f, 30);
};

// The track names must match the child names MakeSoldier creates, because the twin drives those
// same bones directly.
void BuildAnimator(Animator* a, const Clips& c) {
    a->states = {Looping("Idle", c.idleLength, {{"Spine", AnimatedProperty::LocalPositionY, {}, c.idleBob}}),
                 Looping("Run", c.runLength,
                         {{"LegL", AnimatedProperty::LocalEulerX, {}, c.leg},
                          {"LegR", AnimatedProperty::LocalEulerX, {}, c.leg},
                          {"Spine", AnimatedProperty::LocalPositionY, {}, c.runBob}})};
    for (const char* trigger : {"Idle", "Run", "RunHeavy", "IdleFire", "IdleFireHeavy", "Win"}) {
        AnimatorTransition t;
        // Chosen by prefix: "RunHeavy" leads to Run, while "IdleFire" and "Win" lead to Idle. The
        // benchmark sets none of these triggers, so a soldier stays in the state it was started
        // in.
        t.to = std::string(trigger).starts_with("Run") ? "Run" : "Idle";
        t.parameter = trigger;
        t.canTransitionToSelf = false;
        a->transitions.push_back(t);
    }
}

struct Soldier {
    Transform *spine, *legL, *legR;
};

// The spine starts at height 1, the resting value of the bob curves. The arms hang under the spine
// and have no tracks, so they only follow it.
Soldier MakeSoldier(Transform* root) {
    Soldier s;
    s.spine = GameObject::Create("Spine", root)->transform();
    s.spine->SetLocalPosition({0, 1, 0});
    s.legL = GameObject::Create("LegL", root)->transform();
    s.legR = GameObject::Create("LegR", root)->transform();
    GameObject::Create("ArmL", s.spine);
    GameObject::Create("ArmR", s.spine);
    return s;
}

struct PlainSoldier {
    Soldier bones;
    bool running;
    float time = 0;
};

// Reads the position back first so that x and z survive, as the animator's track names only the Y
// component.
void SetY(Transform* t, float y) {
    Vector3 p = t->localPosition();
    p.y = y;
    t->SetLocalPosition(p);
}

void BM_Animator_Advance(benchmark::State& state) {
    constexpr int kSoldiers = 1000;
    constexpr float kStep = 1.0f / 60;
    auto engine = std::make_unique<Engine>();
    Clips clips;
    std::vector<Soldier> ours;
    std::vector<PlainSoldier> plain;
    for (int i = 0; i < kSoldiers; ++i) {
        GameObject* go = GameObject::Create("Soldier");
        ours.push_back(MakeSoldier(go->transform()));
        Animator* a = go->AddComponent<Animator>();
        BuildAnimator(a, clips);
        // Even soldiers run and odd ones idle, 500 of each, and the twin gets the same flag so
        // both sides play the same clip.
        bool running = i % 2 == 0;
        if (running) a->Play("Run");
        plain.push_back({MakeSoldier(GameObject::Create("Twin")->transform()), running});
    }
    AnimatorSystem& system = engine->System<AnimatorSystem>();
    // Without this check, a system that walked too few animators would still report a ratio, and a
    // flattering one.
    if (system.count() != kSoldiers) {
        state.SkipWithError("animators did not join the walk");
        return;
    }

    // Frames of both sides; the first one builds the controllers and is not timed.
    auto plainFrame = [&] {
        for (PlainSoldier& p : plain) {
            float length = p.running ? clips.runLength : clips.idleLength;
            float next = p.time + kStep;
            // One subtraction is enough because the step of 1/60 is far shorter than the shortest
            // clip, 0.5. A run clock at 0.49 goes to about 0.507 and wraps to about 0.007.
            if (next >= length) next -= length;
            p.time = next;
            if (p.running) {
                p.bones.legL->SetLocalEulerAngles({clips.leg.Evaluate(next), 0, 0});
                p.bones.legR->SetLocalEulerAngles({clips.leg.Evaluate(next), 0, 0});
                SetY(p.bones.spine, clips.runBob.Evaluate(next));
            } else {
                SetY(p.bones.spine, clips.idleBob.Evaluate(next));
            }
        }
    };
    // Both sides take this untimed frame, so their clocks stay level when the timed iterations
    // begin.
    system.Animate(kStep, kStep);
    plainFrame();

    PairedTiming timing;
    for (auto _ : state)
        timing.Iteration([&] { system.Animate(kStep, kStep); }, plainFrame);
    // Compared exactly, with no tolerance, so the plain loop has to advance its clocks and
    // evaluate its curves with the same rounding as the animator. An idle soldier's legs are
    // compared too, and neither side should have moved them.
    int mismatches = 0;
    for (int i = 0; i < kSoldiers; ++i) {
        const Soldier& a = ours[i];
        const Soldier& b = plain[i].bones;
        if (!(a.spine->localPosition() == b.spine->localPosition()) ||
            !(a.legL->localRotation() == b.legL->localRotation()) ||
            !(a.legR->localRotation() == b.legR->localRotation()))
            ++mismatches;
    }
    if (mismatches > 0) state.SkipWithError("the plain loop's poses differ from the animator's");
    timing.Report(state);
}
BENCHMARK(BM_Animator_Advance)->Unit(benchmark::kMicrosecond);
} // namespace
