// Ball-and-socket joint for ragdolls: holds this object's Rigidbody to `connectedBody` at
// `anchor` (local to this object), with a twist limit about `axis` and two swing limits.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

class Rigidbody;
struct JointEntry;

class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor{};       // local to this object
    Vector3 axis{1, 0, 0};  // twist axis, local to this object
    float twistLimit = 20;  // degrees either side
    float swing1Limit = 45; // degrees
    float swing2Limit = 45; // degrees

    // True while the joint holds its two bodies in the world.
    [[nodiscard]] bool isActive() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    JointEntry* _entry = nullptr;
};
