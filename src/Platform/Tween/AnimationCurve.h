// A keyframed curve (time, value, in/out tangents) evaluated as cubic Hermite segments and
// held flat outside its keys. Used as a tween easing and by animation clips.
#pragma once

#include <vector>

struct Keyframe {
    static constexpr bool kRecordType = true;
    float time = 0;
    float value = 0;
    float inTangent = 0;  // slope arriving at this key
    float outTangent = 0; // slope leaving it; an infinite slope holds the value (a step)
};

class AnimationCurve {
public:
    static constexpr bool kRecordType = true;

    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keyframes) : keys(std::move(keyframes)) {}
    // A straight line from (t0, v0) to (t1, v1).
    [[nodiscard]] static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: a smooth start and stop.
    [[nodiscard]] static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Value at `t`; the first or last key's value outside the keys, 0 for an empty curve.
    [[nodiscard]] float Evaluate(float t) const;
    // The same value, looking first near `segment` (the index of the first key after the last
    // time sampled, updated here): a clip playing forward finds its keys without a search.
    // Only for keys in ascending time; see InOrder.
    [[nodiscard]] float Evaluate(float t, int& segment) const;
    [[nodiscard]] bool InOrder() const;
    [[nodiscard]] float FirstTime() const { return keys.empty() ? 0 : keys.front().time; }
    [[nodiscard]] float LastTime() const { return keys.empty() ? 0 : keys.back().time; }

    std::vector<Keyframe> keys; // in ascending time

private:
    [[nodiscard]] static float Between(const Keyframe& a, const Keyframe& b, float t);
};
