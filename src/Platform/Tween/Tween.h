// Handle to one running tween (pool index + generation). Cheap to copy; reads as dead once
// the tween completes or is killed, and every call on a dead handle does nothing.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Tween/Easing.h"

#include <cstdint>
#include <functional>

class AnimationCurve;

enum class LoopType : unsigned char {
    Restart, // each loop starts again from the start value
    Yoyo,    // every other loop runs backwards
};

class Tween {
public:
    Tween() = default;
    Tween(uint32_t index, uint32_t generation) : _index(index), _generation(generation) {}

    // True until the tween completes or is killed.
    [[nodiscard]] bool IsActive() const;
    // Active and not paused (a tween waiting out its delay counts as playing).
    [[nodiscard]] bool IsPlaying() const;

    Tween& SetEase(Ease ease);
    // Eases through a curve sampled over 0..1 (copied into the tween).
    Tween& SetEase(const AnimationCurve& curve);
    // Seconds before the first loop starts; the start value is read when the delay ends.
    Tween& SetDelay(float seconds);
    // Number of passes (-1 repeats forever).
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // True: runs on the real clock and ignores Time::timeScale.
    Tween& SetUpdate(bool unscaled);
    // Runs once when the tween finishes (also on Kill(true)); not when its target is destroyed.
    Tween& OnComplete(std::function<void()> callback);
    // Runs after every step that wrote a value.
    Tween& OnUpdate(std::function<void()> callback);
    // Starts from `value` instead of the current one, and writes it at once. The type must be
    // the one the tween animates.
    Tween& From(float value);
    Tween& From(Vector2 value);
    Tween& From(Vector3 value);
    Tween& From(Quaternion value);
    Tween& From(Color value);

    void Pause();
    void Play();
    // Back to the start value and the start of the delay, playing.
    void Restart();
    // Stops the tween; with `complete` it first jumps to its end value and runs OnComplete.
    void Kill(bool complete = false);

    [[nodiscard]] uint32_t index() const { return _index; }
    [[nodiscard]] uint32_t generation() const { return _generation; }
    bool operator==(const Tween&) const = default;

private:
    template <class T> Tween& FromValue(T value);

    uint32_t _index = 0;
    uint32_t _generation = 0;
};
