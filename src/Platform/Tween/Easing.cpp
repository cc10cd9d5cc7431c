// Easing formulas. The ends are pinned so a finished tween lands exactly on its target.
#include "Platform/Tween/Easing.h"

#include "Platform/Core/Mathf.h"

#include <cmath>

namespace {
// Turns linear progress into eased progress with one closed formula per Ease value. Input at or
// beyond the ends is answered before the switch, so the formulas only have to hold strictly
// between 0 and 1, and rounding in them cannot shift the end values.
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
} // namespace

float Easing::Evaluate(Ease ease, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return 1 - std::cos(t * Mathf::PI * 0.5f);
    case Ease::OutSine:
        return std::sin(t * Mathf::PI * 0.5f);
    case Ease::InOutSine:
        return -(std::cos(Mathf::PI * t) - 1) * 0.5f;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // The halves meet at t = 0.5, where both formulas give 0.5.
        return t < 0.5f ? 2 * t * t : 1 - (2 - 2 * t) * (2 - 2 * t) * 0.5f;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f) return 4 * t * t * t;
        float u = 2 - 2 * t;
        return 1 - u * u * u * 0.5f;
    }
    // Dips below 0 before rising: t = 0.5 gives about -0.088, so callers must accept results
    // outside 0..1.
    case Ease::InBack:
        return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + u * u * ((kBack + 1) * u + kBack);
    }
    case Ease::InOutBack: {
        if (t < 0.5f) {
            float u = 2 * t;
            return u * u * ((kBackInOut + 1) * u - kBackInOut) * 0.5f;
        }
        float u = 2 * t - 2;
        return (u * u * ((kBackInOut + 1) * u + kBackInOut) + 2) * 0.5f;
    }
    }
    // Reached only for a value that is not one of the enumerators.
    return t;
}
