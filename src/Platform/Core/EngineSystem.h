// A facility the frame loop drives (physics, tweens, animators, the store's debounced save).
// Systems are created on first use through Engine::System<T>() and live as long as the engine.
#pragma once

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Lower runs first within a phase.
    [[nodiscard]] virtual int Order() const { return 0; }
    // Frame step 2, after every component's FixedUpdate: one physics step of `dt` seconds.
    virtual void FixedStep(float /*dt*/) {}
    // Frame step 5: tweens and animation controllers advance.
    virtual void Animate(float /*scaledDt*/, float /*unscaledDt*/) {}
    // Frame step 7, after destroyed objects are removed.
    virtual void EndOfFrame() {}
};
