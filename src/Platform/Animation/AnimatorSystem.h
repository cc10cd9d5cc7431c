// Drives every enabled Animator in frame step 5, after the tweens (Order), in the order the
// animators were enabled.
#pragma once

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"

#include <vector>

class Animator;

class AnimatorSystem final : public EngineSystem {
public:
    [[nodiscard]] int Order() const override { return 200; } // after TweenSystem
    void Animate(float scaledDt, float unscaledDt) override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    [[nodiscard]] int count() const { return _count; }

private:
    std::vector<Ref<Animator>> _animators;
    int _count = 0;
    bool _holes = false;
};
