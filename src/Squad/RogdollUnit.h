// A soldier's ragdoll as the soldier sees it: a random burst for an impact, or a given push.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

class HumanoidObj;

class RogdollUnit : public Component {
public:
    RogdollUnit() { SkipFrameCallbacks(); }

    Ref<::HumanoidObj> HumanoidObj;
    Vector3 ShootForceMin{-3, 4, 6};
    Vector3 ShootForceMax{3, 8, 12};

    // Impulse with each axis drawn between the bounds in 0.01 steps.
    void BeBoom();
    void BeShoot(const Vector3& force);
};
