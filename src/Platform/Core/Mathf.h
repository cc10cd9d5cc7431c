// Scalar helpers shared by the engine and the game. Pure functions, no state.
#pragma once

#include <algorithm>
#include <cmath>

// Clamping, interpolation, tolerant comparison, rounding and wrapping for floats and ints, with
// the interpolation and wrapping helpers built on Clamp.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    static constexpr float Epsilon = 1.0e-6f;

    [[nodiscard]] static constexpr float Clamp(float v, float lo, float hi) {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    [[nodiscard]] static constexpr int Clamp(int v, int lo, int hi) {
        return v < lo ? lo : (v > hi ? hi : v);
    }
    [[nodiscard]] static constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
    [[nodiscard]] static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    [[nodiscard]] static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Equal ends give 0 instead of a division by zero.
    [[nodiscard]] static float InverseLerp(float a, float b, float v) {
        return a == b ? 0.0f : Clamp01((v - a) / (b - a));
    }
    // Returns the target itself once it is within maxDelta, so repeated steps land on it without
    // overshoot. A negative maxDelta moves away from the target.
    [[nodiscard]] static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + (target > current ? maxDelta : -maxDelta);
    }
    // The tolerance grows with the larger magnitude, about 0.001 near 1000, and never drops below
    // 0.000008, so values near zero can still match.
    [[nodiscard]] static bool Approximately(float a, float b) {
        return std::fabs(b - a) < std::max(1.0e-6f * std::max(std::fabs(a), std::fabs(b)), 1.0e-6f * 8.0f);
    }
    // Rounds half to even, like the usual engines' RoundToInt.
    [[nodiscard]] static int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
    [[nodiscard]] static int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
    [[nodiscard]] static int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
    // Flooring makes negative input wrap upwards: t = -1 with length 3 gives -1 + 3 = 2. The clamp
    // catches rounding just outside the range. length must not be zero.
    [[nodiscard]] static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Folds a repeat of twice the length: t = 4 with length 3 gives 3 - |4 - 3| = 2.
    [[nodiscard]] static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }
};
