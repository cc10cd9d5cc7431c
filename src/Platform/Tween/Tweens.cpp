// Transform tweens and counters over the tween pool.
#include "Platform/Tween/Tweens.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Core/Transform.h"

#include <cassert>
#include <cmath>

namespace {
// The value's type picks the tween kind, so a channel's kind and value cannot disagree.
template <class T> Tween OnTransform(Transform* t, TweenChannel channel, T to, float duration) {
    // Stops debug builds at the faulty call; where NDEBUG removes the assert, the next line
    // returns a default Tween and nothing is created.
    assert(t && "tween on a null transform");
    if (!t) return {};
    // The type of `to` decides both arguments: MoveX passes a float and gets Float with only slot
    // 0 filled, Move passes a Vector3 and gets Vector3 with three slots.
    return Tweens::System().Create(t, TweenValue::KindOf<T>(), channel, TweenValue::Of(to), duration);
}
} // namespace

TweenSystem& Tweens::System() {
    return Engine::Current().System<TweenSystem>();
}

Tween Tweens::Move(Transform* t, Vector3 to, float d) {
    return OnTransform(t, TweenChannel::Position, to, d);
}
Tween Tweens::LocalMove(Transform* t, Vector3 to, float d) {
    return OnTransform(t, TweenChannel::LocalPosition, to, d);
}
Tween Tweens::MoveX(Transform* t, float to, float d) {
    return OnTransform(t, TweenChannel::PositionX, to, d);
}
Tween Tweens::MoveY(Transform* t, float to, float d) {
    return OnTransform(t, TweenChannel::PositionY, to, d);
}
Tween Tweens::MoveZ(Transform* t, float to, float d) {
    return OnTransform(t, TweenChannel::PositionZ, to, d);
}
Tween Tweens::LocalMoveX(Transform* t, float to, float d) {
    return OnTransform(t, TweenChannel::LocalPositionX, to, d);
}
Tween Tweens::LocalMoveY(Transform* t, float to, float d) {
    return OnTransform(t, TweenChannel::LocalPositionY, to, d);
}
Tween Tweens::LocalMoveZ(Transform* t, float to, float d) {
    return OnTransform(t, TweenChannel::LocalPositionZ, to, d);
}
Tween Tweens::Rotate(Transform* t, Quaternion to, float d) {
    return OnTransform(t, TweenChannel::Rotation, to, d);
}
Tween Tweens::Rotate(Transform* t, Vector3 eulerDegrees, float d) {
    // Only the final orientation survives the conversion, so 360 degrees about one axis means the
    // same target as 0, not a full turn.
    return Rotate(t, Quaternion::Euler(eulerDegrees), d);
}
Tween Tweens::LocalRotate(Transform* t, Quaternion to, float d) {
    return OnTransform(t, TweenChannel::LocalRotation, to, d);
}
Tween Tweens::LocalRotate(Transform* t, Vector3 eulerDegrees, float d) {
    return LocalRotate(t, Quaternion::Euler(eulerDegrees), d);
}
Tween Tweens::Scale(Transform* t, Vector3 to, float d) {
    return OnTransform(t, TweenChannel::LocalScale, to, d);
}
Tween Tweens::ScaleUniform(Transform* t, float to, float d) {
    // One Vector3 tween rather than three float tweens, so a single handle controls all three
    // axes.
    return Scale(t, Vector3{to, to, to}, d);
}

Tween Tweens::Counter(Object* target, float from, float to, float duration,
                      std::function<void(float)> onValue) {
    // The `{}` leaves the getter empty because a counter has no property to read; From below
    // supplies the start value instead. An empty `onValue` is skipped in the setter, since calling
    // an empty std::function throws.
    Tween t = System().Create(target, TweenKind::Float, TweenChannel::Custom, TweenValue::Of(to), duration,
                              {}, [fn = std::move(onValue)](const TweenValue& v) {
                                  if (fn) fn(v.v[0]);
                              });
    t.From(from);
    return t;
}

// The count runs in floats, so neighbouring steps can report the same integer, and end points
// convert exactly up to a magnitude of 16,777,216.
Tween Tweens::CounterInt(Object* target, int from, int to, float duration, std::function<void(int)> onValue) {
    Tween t = System().Create(target, TweenKind::Float, TweenChannel::Custom,
                              TweenValue::Of(static_cast<float>(to)), duration, {},
                              [fn = std::move(onValue)](const TweenValue& v) {
                                  // lround takes halves away from zero: 2.5 gives 3 and -2.5 gives
                                  // -3. A bare cast would cut them to 2 and -2.
                                  if (fn) fn(static_cast<int>(std::lround(v.v[0])));
                              });
    t.From(static_cast<float>(from));
    return t;
}

int Tweens::Kill(const Object* target, bool complete) {
    // Without an engine or a tween system there is nothing to kill, so both cases return 0.
    if (!Engine::Exists()) return 0;
    TweenSystem* sys = Engine::Current().FindSystem<TweenSystem>();
    return sys ? sys->Kill(target, complete) : 0;
}
