// The tween pool and its frame step (frame step 5, before animation controllers). Tweens write
// through typed channels (transform channels inline, anything else through a getter/setter)
// and are bound to a target object by handle, so a destroyed target drops its tweens.
#pragma once

#include "Platform/Core/EngineSystem.h"
#include "Platform/Tween/AnimationCurve.h"
#include "Platform/Tween/Tween.h"
#include "Platform/Tween/TweenValue.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Object;
class Transform;

// Where a tween writes. Transform channels are handled inline; Custom goes through a setter.
enum class TweenChannel : unsigned char {
    Custom,
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    PositionZ,
    LocalPositionX,
    LocalPositionY,
    LocalPositionZ,
    Rotation,
    LocalRotation,
    LocalScale,
};

class TweenSystem final : public EngineSystem {
public:
    using Getter = std::function<void(TweenValue&)>;
    using Setter = std::function<void(const TweenValue&)>;

    TweenSystem(); // with room for the tweens a level plays at once, so playing them allocates nothing
    TweenSystem(const TweenSystem&) = delete; // owned by the engine
    TweenSystem& operator=(const TweenSystem&) = delete;

    [[nodiscard]] int Order() const override { return 100; } // before animators

    // A new playing tween towards `to` over `duration` seconds, out-quad eased. `target` may
    // be null for tweens bound to nothing (counters). A Transform channel needs a Transform target.
    Tween Create(Object* target, TweenKind kind, TweenChannel channel, const TweenValue& to, float duration,
                 Getter getter = {}, Setter setter = {});

    // Kills every tween bound to `target`; returns how many.
    int Kill(const Object* target, bool complete);
    void KillAll(bool complete = false);
    [[nodiscard]] int activeCount() const { return _activeCount; }
    [[nodiscard]] int capacity() const { return static_cast<int>(_slots.size()); }

    void Animate(float scaledDt, float unscaledDt) override;

private:
    friend class Tween;

    // Hot state, walked every frame; callbacks live apart in stable storage so a callback that
    // starts tweens (growing the pool) never moves the function that is running.
    struct alignas(64) Slot { // one cache line
        uint32_t generation = 1;
        uint32_t targetIndex = 0, targetGeneration = 0;
        TweenKind kind = TweenKind::Float;
        TweenChannel channel = TweenChannel::Custom;
        Ease ease = Ease::OutQuad;
        LoopType loopType = LoopType::Restart;
        bool live : 1 = false;
        bool paused : 1 = false;
        bool started : 1 = false; // start value captured
        bool hasFrom : 1 = false;
        bool unscaled : 1 = false;
        bool useCurve : 1 = false;
        bool hasUpdate : 1 = false;
        int16_t loops = 1; // -1: endless
        float duration = 0;
        float delayLeft = 0;
        float elapsed = 0; // seconds since the delay ended
        TweenValue start, end;
    };
    struct Extras {
        Getter getter;
        Setter setter;
        std::function<void()> onComplete, onUpdate;
        AnimationCurve curve;
        float delay = 0; // kept for Restart
    };
    struct ActiveEntry {
        uint32_t index, generation;
    };

    [[nodiscard]] Slot* Find(const Tween& t);
    void KillSlot(uint32_t index, bool complete);
    void RestartSlot(uint32_t index);
    void SetFrom(uint32_t index, TweenKind kind, const TweenValue& value);
    [[nodiscard]] Object* ResolveTarget(const Slot& s) const;
    void Advance(uint32_t index, float scaledDt, float unscaledDt);
    void CaptureStart(uint32_t index);
    // `target` is the resolved target (null for unbound tweens).
    void Write(uint32_t index, Object* target, float eased);
    void WriteValue(uint32_t index, Object* target, const TweenValue& value);
    [[nodiscard]] float EasedAt(const Slot& s, float elapsed, bool finished) const;
    void Finish(uint32_t index, bool runCallback);
    void Release(uint32_t index);
    void Sweep();

    std::vector<Slot> _slots{Slot{}}; // slot 0 is the null handle
    std::vector<std::unique_ptr<Extras>> _extras;
    std::vector<ActiveEntry> _active;
    std::vector<uint32_t> _free;
    int _activeCount = 0;
    int _released = 0; // dead entries waiting for the sweep
};
