// Tween handle calls: each looks its slot up and does nothing when the tween is gone.
#include "Platform/Tween/Tween.h"

#include "Platform/Core/Engine.h"
#include "Platform/Tween/TweenSystem.h"

namespace {
// Forwards handle calls to the pool slot they name. Each call fetches the system afresh and asks
// Find for the slot, which fails once the generation has moved on, so a stale handle cannot touch
// a tween that later took the same slot. Setters change the slot or its extras directly and return
// the handle for chaining, while From, Restart and Kill go through the system because they may
// write to the target or run callbacks.
TweenSystem* System() {
    return Engine::Exists() ? Engine::Current().FindSystem<TweenSystem>() : nullptr;
}
} // namespace

bool Tween::IsActive() const {
    TweenSystem* sys = System();
    return sys && sys->Find(*this);
}

bool Tween::IsPlaying() const {
    TweenSystem* sys = System();
    auto* s = sys ? sys->Find(*this) : nullptr;
    return s && !s->paused;
}

Tween& Tween::SetEase(Ease ease) {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) {
        s->ease = ease;
        // Without this, a curve set earlier would still win, since EasedAt checks useCurve first.
        s->useCurve = false;
    }
    return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) {
        sys->_extras[_index]->curve.keys = curve.keys;
        s->useCurve = true;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) {
        float delay = seconds > 0 ? seconds : 0;
        sys->_extras[_index]->delay = delay;
        // An elapsed time of 0 also holds right after Restart. Once the tween has advanced, the
        // new delay is only stored and takes effect at the next Restart.
        if (s->elapsed == 0) s->delayLeft = delay; // not yet running
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) {
        // Clamped to fit int16_t: -5 becomes -1 (endless), 0 becomes 1 and 40000 becomes 32767.
        s->loops = static_cast<int16_t>(loops < 0 ? -1 : (loops == 0 ? 1 : (loops > 32767 ? 32767 : loops)));
        s->loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(bool unscaled) {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) s->unscaled = unscaled;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (TweenSystem* sys = System(); sys && sys->Find(*this))
        sys->_extras[_index]->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) {
        // Must be read before the move below, which leaves callback in an unspecified state. An
        // empty function clears the flag, so Advance never calls it.
        s->hasUpdate = static_cast<bool>(callback);
        sys->_extras[_index]->onUpdate = std::move(callback);
    }
    return *this;
}

// KindOf<T> passes the value's type along so that SetFrom can refuse one that differs from the
// tween's kind.
template <class T> Tween& Tween::FromValue(T value) {
    if (TweenSystem* sys = System(); sys && sys->Find(*this))
        sys->SetFrom(_index, TweenValue::KindOf<T>(), TweenValue::Of(value));
    return *this;
}

Tween& Tween::From(float value) {
    return FromValue(value);
}
Tween& Tween::From(Vector2 value) {
    return FromValue(value);
}
Tween& Tween::From(Vector3 value) {
    return FromValue(value);
}
Tween& Tween::From(Quaternion value) {
    return FromValue(value);
}
Tween& Tween::From(Color value) {
    return FromValue(value);
}

void Tween::Pause() {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) s->paused = true;
}

void Tween::Play() {
    if (TweenSystem* sys = System(); auto* s = sys ? sys->Find(*this) : nullptr) s->paused = false;
}

void Tween::Restart() {
    if (TweenSystem* sys = System(); sys && sys->Find(*this)) sys->RestartSlot(_index);
}

void Tween::Kill(bool complete) {
    if (TweenSystem* sys = System(); sys && sys->Find(*this)) sys->KillSlot(_index, complete);
}
