// Easing endpoints and shapes, and keyframed curve evaluation.
#include "Platform/Tween/Easing.h"
#include "Platform/Tween/AnimationCurve.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

namespace {
// Checks the easing formulas and the keyframed curve evaluator as plain functions, with no engine
// running. The table pairs eases with hand-worked values at t = 0.25, and one test loops over it
// for both ends, out-of-range input and the quarter point. The curve tests then cover Hermite
// segments, the special inputs (no keys, NaN, infinite tangents), and an overload that takes a
// remembered segment, which must agree bit for bit with the plain call.
struct EaseCase {
    Ease ease;
    float atQuarter; // value at t = 0.25
};

// The back eases follow t^2 * ((s + 1) * t - s) with s = 1.70158, so InBack at 0.25 is 0.0625 *
// -1.026185, about -0.064. InOutBack uses s * 1.525 = 2.5949095 on the doubled time 0.5 and halves
// the result.
const EaseCase kEases[] = {
    {Ease::Linear, 0.25f},
    {Ease::InSine, 1 - std::cos(0.125f * 3.14159265f)},
    {Ease::OutSine, std::sin(0.125f * 3.14159265f)},
    {Ease::InOutSine, (1 - std::cos(0.25f * 3.14159265f)) * 0.5f},
    {Ease::InQuad, 0.0625f},
    {Ease::OutQuad, 0.4375f},
    {Ease::InOutQuad, 0.125f},
    {Ease::InCubic, 0.015625f},
    {Ease::OutCubic, 1 - 0.421875f},
    {Ease::InOutCubic, 0.0625f},
    {Ease::InBack, 0.0625f * (2.70158f * 0.25f - 1.70158f)},
    {Ease::OutBack, 1 + 0.5625f * (2.70158f * -0.75f + 1.70158f)},
    {Ease::InOutBack, 0.25f * (3.5949095f * 0.5f - 2.5949095f) * 0.5f},
};
} // namespace

TEST(Easing, EveryEaseIsExactAtBothEndsAndMatchesItsFormula) {
    for (const EaseCase& c : kEases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        // The ends are compared exactly, so a formula that lands near 0 or 1 through rounding
        // fails here; the quarter point gets a tolerance.
        EXPECT_EQ(Easing::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_EQ(Easing::Evaluate(c.ease, -3.0f), 0.0f); // clamped
        EXPECT_EQ(Easing::Evaluate(c.ease, 7.0f), 1.0f);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5f);
    }
}

TEST(Easing, BackEasesOvershootAndSymmetricEasesPassTheMiddle) {
    EXPECT_GT(Easing::Evaluate(Ease::OutBack, 0.7f), 1.0f);
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    EXPECT_NEAR(Easing::Evaluate(Ease::InOutQuad, 0.5f), 0.5f, 1e-6f);
}

TEST(AnimationCurve, HermiteSegmentsClampOutsideTheKeys) {
    AnimationCurve line = AnimationCurve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 15);
    EXPECT_FLOAT_EQ(line.Evaluate(0), 10);
    EXPECT_FLOAT_EQ(line.Evaluate(99), 20);

    AnimationCurve smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f); // 3s^2 - 2s^3
    // 3 * 0.01 - 2 * 0.001 = 0.028, well under the 0.1 of a straight line.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);               // flat start

    // Three keys: the middle one is hit exactly, its tangents shape both sides.
    AnimationCurve peak({{0, 0, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}});
    EXPECT_FLOAT_EQ(peak.Evaluate(1), 2);
    EXPECT_FLOAT_EQ(peak.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(peak.Evaluate(1.5f), 1);

    float inf = std::numeric_limits<float>::infinity();
    // A key lists time, value, in tangent, out tangent, so the infinity sits on both sides of this
    // segment.
    AnimationCurve step({{0, 1, 0, inf}, {1, 5, inf, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1); // an infinite tangent holds the value
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);

    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    // NaN compares false with every key time, yet the result must be the first key's value.
    EXPECT_FLOAT_EQ(line.Evaluate(std::numeric_limits<float>::quiet_NaN()), 10);
}

TEST(AnimationCurve, RememberedSegmentGivesTheValuesOfASearch) {
    float inf = std::numeric_limits<float>::infinity();
    // Uneven keys, a step, and two keys at one time (a jump).
    AnimationCurve curve({{0, 0, 1, 1},
                          {0.3f, 2, 0, inf},
                          {1, 5, inf, -2},
                          {1, -1, 3, 3},
                          {1.7f, 4, 0, 0},
                          {2.5f, 0, -1, -1}});
    // Equal times count as ordered, since two keys share time 1.
    ASSERT_TRUE(curve.InOrder());
    struct Walk {
        const char* name;
        float start, step;
        int count;
    };
    const Walk kWalks[] = {
        {"forward in frames", -0.1f, 1 / 60.0f, 200},
        {"backward", 2.7f, -0.05f, 60},
        {"long jumps", 0, 0.9f, 8},
        {"wrapping loop", 0, 0.37f, 40}, // wrapped to the curve's length below
    };
    for (const Walk& w : kWalks) {
        // One variable serves the whole walk, so each call starts from what the previous one left.
        int segment = 0;
        for (int i = 0; i < w.count; ++i) {
            float t = w.start + w.step * static_cast<float>(i);
            if (std::string_view(w.name) == "wrapping loop") t = std::fmod(t, 2.5f);
            // Comparing bits also tells 0 from -0, which EXPECT_EQ on floats would let pass.
            EXPECT_EQ(std::bit_cast<uint32_t>(curve.Evaluate(t, segment)),
                      std::bit_cast<uint32_t>(curve.Evaluate(t)))
                << w.name << " at t=" << t;
        }
    }
    // Six keys make five segments, so 17 is out of range and must not be used as an index.
    int stale = 17; // left from a longer curve
    EXPECT_EQ(curve.Evaluate(1.2f, stale), curve.Evaluate(1.2f));

    EXPECT_FALSE(AnimationCurve({{1, 0, 0, 0}, {0, 1, 0, 0}}).InOrder());
    EXPECT_FALSE(
        AnimationCurve({{0, 0, 0, 0}, {std::numeric_limits<float>::quiet_NaN(), 1, 0, 0}}).InOrder());
}
