// Easing functions for tweens: named curves from 0 to 1, exact at both ends.
// Pure math; no engine state.
#pragma once

enum class Ease : unsigned char {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad, // the tween default
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
};

struct Easing {
    // Eased progress for `t` in 0..1 (clamped). Back easings overshoot between the ends.
    [[nodiscard]] static float Evaluate(Ease ease, float t);
};
