// A body model's ragdoll: kinematic parts while alive; one impulse frees them and throws
// the body from its mid spine. Later impulses do nothing.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

#include <vector>

class Animator;
class Rigidbody;

class HumanoidObj : public Component {
public:
    HumanoidObj() { SkipFrameCallbacks(); }

    Ref<Animator> animator;
    Ref<Rigidbody> midSpine;
    std::vector<Ref<Rigidbody>> BodyParts;

    [[nodiscard]] bool isAlive() const { return _isAlive; }

    // Parts kinematic, alive again (a body taken from the pool starts whole).
    void OnEnable() override;
    // The one impulse of a death: animation off, parts loose, `force` on the mid spine.
    void BeShoot(const Vector3& force);
    // Fills BodyParts with every rigid body below the model, depth first.
    void AddBodyPartComp();

private:
    bool _isAlive = true;
};
