// Starting tweens: transform moves, rotations and scales, number counters, and To() over any
// getter/setter pair, which the UI and render layers wrap for fill amount, opacity, anchored
// positions, texture offsets and colours. Every tween starts playing, out-quad eased.
#pragma once

#include "Platform/Core/Fwd.h"
#include "Platform/Tween/Tween.h"
#include "Platform/Tween/TweenSystem.h"
#include "Platform/Tween/TweenValue.h"

#include <functional>
#include <type_traits>

class Tweens {
public:
    // World and local position, whole or one axis.
    static Tween Move(Transform* t, Vector3 to, float duration);
    static Tween LocalMove(Transform* t, Vector3 to, float duration);
    static Tween MoveX(Transform* t, float to, float duration);
    static Tween MoveY(Transform* t, float to, float duration);
    static Tween MoveZ(Transform* t, float to, float duration);
    static Tween LocalMoveX(Transform* t, float to, float duration);
    static Tween LocalMoveY(Transform* t, float to, float duration);
    static Tween LocalMoveZ(Transform* t, float to, float duration);
    // Rotations take the shortest way (spherical interpolation).
    static Tween Rotate(Transform* t, Quaternion to, float duration);
    static Tween Rotate(Transform* t, Vector3 eulerDegrees, float duration);
    static Tween LocalRotate(Transform* t, Quaternion to, float duration);
    static Tween LocalRotate(Transform* t, Vector3 eulerDegrees, float duration);
    // Local scale.
    static Tween Scale(Transform* t, Vector3 to, float duration);
    static Tween ScaleUniform(Transform* t, float to, float duration);

    // Any value reached through a getter and a setter, bound to `target` (which may be null):
    // the tween dies with the target and Kill(target) reaches it. T is float, Vector2,
    // Vector3, Quaternion or Color.
    template <class T>
    static Tween To(Object* target, std::type_identity_t<std::function<T()>> getter,
                    std::type_identity_t<std::function<void(T)>> setter, T to, float duration) {
        return System().Create(
            target, TweenValue::KindOf<T>(), TweenChannel::Custom, TweenValue::Of(to), duration,
            [get = std::move(getter)](TweenValue& out) { out = TweenValue::Of(get()); },
            [set = std::move(setter)](const TweenValue& v) { set(v.template As<T>()); });
    }

    // Counts from `from` to `to`, handing each step's value to `onValue`.
    static Tween Counter(Object* target, float from, float to, float duration,
                         std::function<void(float)> onValue);
    // Integer counter: steps are rounded to the nearest whole number.
    static Tween CounterInt(Object* target, int from, int to, float duration,
                            std::function<void(int)> onValue);

    // Kills every tween bound to `target` (completing them first when asked); returns how many.
    static int Kill(const Object* target, bool complete = false);

    static TweenSystem& System();
};
