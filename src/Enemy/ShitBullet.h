// The projectile of the stink-bomb skill. It behaves as its template makes it behave (a
// body, a trail, a timed self-destroy); these operations deliberately do nothing.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>

class Rigidbody;
class TrailRenderer;

class ShitBullet : public Component {
public:
    ShitBullet() { SkipFrameCallbacks(); }

    float Speed = 10;
    float duration = 2;
    int32_t mDamage = 0;
    Ref<TrailRenderer> mTrailRenderer;
    Ref<Rigidbody> _rigidbody;

    void StartMove() {}
    void RecycleSelf() {}
};
