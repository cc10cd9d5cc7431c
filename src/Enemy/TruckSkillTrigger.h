// A truck that leaves the squad and drives straight ahead until its time is up.
#pragma once

#include "Enemy/SkillBase.h"
#include "Platform/Core/Ref.h"

#include <cstdint>

class Rigidbody;

class TruckSkillTrigger : public SkillBase {
public:
    TruckSkillTrigger() { SkipFrameCallbacks(); }

    float mSpeed = 20;
    float mDuration = 3;
    int32_t mDamage = 0; // carried by the data; no rule applies it
    Ref<Rigidbody> _rigidbody;

    void Activation() override;
    void RecycleSelf();
    void OnDisable() override;

private:
    Ref<Transform> _transform;
};
