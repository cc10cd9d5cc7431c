// Tween timing, clocks, kills and handles, through the headless engine's frames.
#include "Platform/Core/Transform.h"
#include "Platform/Tween/AnimationCurve.h"
#include "Platform/Tween/Tweens.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Frames of 1/8 s add up exactly in binary, so durations land on frame boundaries.
constexpr float kFrame = 0.125f;

// Drives tweens through real engine frames on a fresh "Mover" object for each test. A test starts
// a tween on its transform, advances time with Frames, and reads the result back through X or
// through the tween's handle. Nothing moves between calls to Frames except where a call writes at
// once, such as From, Restart or a completing Kill. Since a frame is 1/8 s, Frames(4) is half a
// second and Frames(8) a full one-second tween.
class TweenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("Mover");
        tr = go->transform();
    }
    void Frames(int n) { Step(n, kFrame); }
    float X() const { return tr->localPosition().x; }

    GameObject* go = nullptr;
    Transform* tr = nullptr;
};
} // namespace

TEST_F(TweenTest, MovesOverItsDurationAndDiesOnCompletion) {
    int completed = 0;
    Tween t = Tweens::LocalMoveX(tr, 8, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    EXPECT_TRUE(t.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_TRUE(t.IsActive());
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 8);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Half a second more, to show that a finished tween does not report completion again.
    Frames(4);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::System().activeCount(), 0);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tweens::LocalMoveX(tr, 1, 1);
    Frames(4);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(X(), 0.75f);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    Tweens::LocalMoveX(tr, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 0);
    tr->SetLocalPosition({6, 0, 0}); // moved by something else during the delay
    Frames(2);                       // the delay ends exactly: progress 0
    EXPECT_FLOAT_EQ(X(), 6);
    Frames(4);
    // Half way from the start read after the delay: 6 + (10 - 6) * 0.5 = 8. A start captured at
    // creation would give 5.
    EXPECT_FLOAT_EQ(X(), 8);
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 10);
}

TEST_F(TweenTest, LoopsRestartOrYoyo) {
    struct Case {
        LoopType type;
        int loops;
        std::vector<float> xs; // after each half second
        int completeAfter;     // half seconds
    };
    // A pass lasts one second, or two entries of xs, so completeAfter is twice the loop count. An
    // odd yoyo count ends at the target 4, an even one back at 0.
    const Case cases[] = {
        {LoopType::Restart, 2, {2, 0, 2, 4, 4}, 4}, // loop ends jump back to the start
        {LoopType::Yoyo, 2, {2, 4, 2, 0, 0}, 4},
        {LoopType::Yoyo, 3, {2, 4, 2, 0, 2, 4, 4}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        // The previous case may leave x at 4, which would make the next tween run from 4 to 4.
        tr->SetLocalPosition({});
        int completed = 0, half = 0, completedAt = -1;
        Tweens::LocalMoveX(tr, 4, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
            ++completed;
            completedAt = half;
        });
        for (float expected : c.xs) {
            // Counted before stepping, because the completion callback reads half by reference
            // while Frames runs.
            ++half;
            Frames(4);
            // A restart loop at its boundary reads the start (or the end on the last pass).
            EXPECT_FLOAT_EQ(X(), expected) << "after " << half * 0.5f << " s";
        }
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(completedAt, c.completeAfter);
    }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndSurviveABigFrame) {
    bool completed = false;
    Tween t = Tweens::LocalMoveX(tr, 4, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
        completed = true;
    });
    Frames(8 * 1000 + 2); // 1000 s and a quarter: an even loop count, so going out again
    // A quarter of the way from 0 to 4 on an outward pass. The tolerance leaves room for rounding
    // over 8002 frames.
    EXPECT_NEAR(X(), 1, 1e-3f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(completed);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledTweensOnly) {
    Transform* other = GameObject::Create("Unscaled")->transform();
    Tweens::LocalMoveX(tr, 8, 1).SetEase(Ease::Linear);
    // SetUpdate(true) puts this tween on unscaled time, so it covers half its path while the scale
    // is 0.
    Tweens::LocalMoveX(other, 8, 1).SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0;
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_FLOAT_EQ(other->localPosition().x, 4);
    Time::timeScale = 0.5f;
    Frames(4);
    // Four frames at half scale are 0.25 s of scaled time, so 8 * 0.25 = 2; the unscaled tween has
    // had its full second.
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_FLOAT_EQ(other->localPosition().x, 8);
}

TEST_F(TweenTest, KillStopsInPlaceOrCompletes) {
    int completed = 0;
    Tween t = Tweens::LocalMoveX(tr, 8, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Frames(2);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Frames(4);
    // Still where the two frames before the kill left it: 8 * 0.25 = 2.
    EXPECT_FLOAT_EQ(X(), 2);
    EXPECT_EQ(completed, 0);

    Tween u =
        Tweens::LocalMoveX(tr, 8, 1).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
    // An endless tween has no last pass of its own, but completing it by hand still writes the end
    // value and runs the callback.
    u.Kill(true);
    EXPECT_FLOAT_EQ(X(), 8); // never stepped: the start is read, then the end written
    EXPECT_EQ(completed, 1);
    u.Kill(true); // a dead handle does nothing
    u.Restart();
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetReachesOnlyThatTarget) {
    Transform* other = GameObject::Create("Other")->transform();
    int completed = 0;
    Tweens::LocalMoveX(tr, 8, 1).OnComplete([&] { ++completed; });
    Tweens::ScaleUniform(tr, 2, 1).OnComplete([&] { ++completed; });
    Tween keep = Tweens::LocalMoveX(other, 8, 1);
    // Returns the number of tweens killed: the move and the scale, both completed at once without
    // a frame passing.
    EXPECT_EQ(Tweens::Kill(tr, true), 2);
    EXPECT_EQ(completed, 2);
    EXPECT_FLOAT_EQ(X(), 8);
    EXPECT_FLOAT_EQ(tr->localScale().y, 2);
    EXPECT_TRUE(keep.IsActive());
    EXPECT_EQ(Tweens::Kill(go, false), 0); // the game object is not its transform
}

TEST_F(TweenTest, DestroyedTargetDropsItsTweenWithoutCallbacks) {
    int calls = 0;
    Tween t = Tweens::LocalMoveX(tr, 8, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; });
    // Its target is the game object while the first tween's is the transform, so destroying the
    // object has to end both kinds.
    Tween counter = Tweens::Counter(go, 0, 1, 1, [&](float) { ++calls; });
    calls = 0; // From wrote the counter's start
    Object::Destroy(go);
    // 1.5 s is longer than either tween, so a completion callback that was still pending would
    // have run by now.
    Frames(12);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(counter.IsActive());
    EXPECT_EQ(Tweens::System().activeCount(), 0);
}

TEST_F(TweenTest, CompletionMayStartAndKillTweensOnTheSameTarget) {
    std::vector<int> order;
    Tween second;
    Tweens::LocalMoveX(tr, 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back(1);
        // The Kill comes before the new tween is made; in the other order it would take the new
        // one along. It does not complete what it kills, so 3 never enters order.
        Tweens::Kill(tr); // kills the other running tween, not the one about to start
        second =
            Tweens::LocalMoveX(tr, 5, 0.25f).SetEase(Ease::Linear).OnComplete([&] { order.push_back(2); });
    });
    Tween third = Tweens::Scale(tr, {3, 3, 3}, 10).OnComplete([&] { order.push_back(3); });
    // Enough tweens that the pool grows while the callback runs.
    for (int i = 0; i < 200; ++i)
        Tweens::Counter(nullptr, 0, 1, 100, {});
    // 0.25 s, exactly the first tween's duration, so its callback runs in the second of these
    // frames.
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 1);
    EXPECT_FALSE(third.IsActive());
    EXPECT_TRUE(second.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(X(), 5);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TweenTest, KillingATargetFromInsideItsOwnUpdateIsSafe) {
    int updates = 0, completes = 0;
    Tweens::LocalMoveX(tr, 8, 1)
        .OnUpdate([&] {
            ++updates;
            Tweens::Kill(tr, true); // re-enters with the tween mid-update
        })
        .OnComplete([&] { ++completes; });
    Frames(3);
    // Killing with completion writes the end value and runs OnComplete, but must neither call
    // OnUpdate again nor let the interrupted update finish a second time.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(X(), 8);
}

TEST_F(TweenTest, PausePlayRestartAndFrom) {
    Tween t = Tweens::LocalMoveX(tr, 8, 1).SetEase(Ease::Linear).From(4.0f);
    EXPECT_FLOAT_EQ(X(), 4); // From writes at once
    Frames(4);
    // The path is now 4 to 8, so half time gives 6.
    EXPECT_FLOAT_EQ(X(), 6);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(4);
    EXPECT_FLOAT_EQ(X(), 6);
    t.Play();
    Frames(2);
    // Paused time does not count: 0.5 s before the pause plus 0.25 s after it is 4 + 4 * 0.75 = 7.
    EXPECT_FLOAT_EQ(X(), 7);
    t.Restart();
    // Restart writes the From value at once, and the full second that follows shows that the
    // elapsed time was reset too.
    EXPECT_FLOAT_EQ(X(), 4);
    Frames(8);
    EXPECT_FLOAT_EQ(X(), 8);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, HandlesStayDeadWhenTheirSlotIsReused) {
    // Lasts a single frame, so its slot is free again after the two frames below.
    Tween old = Tweens::LocalMoveX(tr, 1, 0.125f);
    Frames(2);
    Tween fresh = Tweens::LocalMoveX(tr, 2, 1);
    EXPECT_EQ(old.index(), fresh.index()); // the pool reused the slot
    EXPECT_FALSE(old.IsActive());
    // Both handles have the same index, so a kill that went by index alone would end the fresh
    // tween.
    old.Kill();
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, CountersGenericValuesAndCurves) {
    std::vector<int> steps;
    Tweens::CounterInt(nullptr, 10, 20, 1, [&](int v) { steps.push_back(v); }).SetEase(Ease::Linear);
    Color color = Color::clear();
    Tweens::To<Color>(
        go, [&] { return color; }, [&](Color c) { color = c; }, Color{1, 0.5f, 0, 1}, 1)
        .SetEase(Ease::Linear);
    Tween rot = Tweens::LocalRotate(tr, Vector3{0, 90, 0}, 1).SetEase(AnimationCurve::Linear(0, 0, 1, 1));
    // Half way from clear, which is zero in all channels: green 0.5 * 0.5 = 0.25 and alpha 0.5.
    Frames(4);
    EXPECT_FLOAT_EQ(color.g, 0.25f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    EXPECT_NEAR(tr->localEulerAngles().y, 45, 1e-3f);
    Frames(4);
    // Each frame adds 1.25 and the value is rounded, not cut: 11.25 gives 11, 12.5 gives 13, 17.5
    // gives 18.
    EXPECT_EQ(steps, (std::vector<int>{10, 11, 13, 14, 15, 16, 18, 19, 20})); // From, then 8 steps
    EXPECT_EQ(color, (Color{1, 0.5f, 0, 1}));
    EXPECT_NEAR(tr->localEulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(rot.IsActive());
}

TEST_F(TweenTest, WorldMovesFollowTheParent) {
    Transform* parent = GameObject::Create("Parent")->transform();
    parent->SetPosition({100, 0, 0});
    // Passing false keeps the local position, so the object jumps to world x = 100 and the tween
    // starts from there.
    tr->SetParent(parent, false);
    Tweens::Move(tr, {110, 4, 0}, 1).SetEase(Ease::Linear);
    Tweens::MoveZ(GameObject::Create("Z")->transform(), -3, 0.5f);
    Frames(4);
    EXPECT_NEAR(tr->position().x, 105, 1e-4f);
    // World x is 105 and the parent stands at 100, which leaves 5 locally.
    EXPECT_NEAR(tr->localPosition().x, 5, 1e-4f);
    Frames(4);
    EXPECT_NEAR(tr->localPosition().y, 4, 1e-4f);
}
