// Hermite evaluation of keyframed curves.
#include "Platform/Tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

// Builds two-key curves and evaluates keyed ones. Both Evaluate overloads answer 0 or an end key's
// value when t is not strictly between the first and last key; otherwise they pick the two keys
// around t and pass them to Between, which blends them as one cubic segment. The overload with
// segment tries the remembered index and the one after it before searching.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (!(t > keys.front().time)) return keys.front().value; // also catches NaN
    if (t >= keys.back().time) return keys.back().value;
    // First key after t; keys are few, but clips sample many curves per frame.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    // Of two keys sharing a time, the later starts the segment: with keys at 0, 1, 1 and 2, t = 1
    // finds index 3 and blends from index 2.
    return Between(*(next - 1), *next, t);
}

float AnimationCurve::Evaluate(float t, int& segment) const {
    if (keys.empty()) return 0;
    if (!(t > keys.front().time)) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Keys in order make the segment with keys[i - 1].time <= t < keys[i].time the one the
    // search would find.
    auto fits = [&](size_t i) {
        return i >= 1 && i < keys.size() && keys[i - 1].time <= t && t < keys[i].time;
    };
    auto i = static_cast<size_t>(segment < 0 ? 0 : segment);
    if (!fits(i)) {
        if (fits(i + 1))
            ++i;
        else
            i = static_cast<size_t>(std::upper_bound(keys.begin(), keys.end(), t,
                                                     [](float v, const Keyframe& k) { return v < k.time; }) -
                                    keys.begin());
    }
    segment = static_cast<int>(i);
    return Between(keys[i - 1], keys[i], t);
}

bool AnimationCurve::InOrder() const {
    for (size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i - 1].time <= keys[i].time)) return false; // NaN times too
    return true;
}

float AnimationCurve::Between(const Keyframe& a, const Keyframe& b, float t) {
    float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // An infinite slope would make the sum below infinite or NaN, even at s = 0.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    float s = (t - a.time) / dt;
    float s2 = s * s;
    float s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to s in 0..1. EaseInOut(0, 0, 1, 10)
    // at t = 0.25 has h01 = 0.15625 and gives 1.5625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}
