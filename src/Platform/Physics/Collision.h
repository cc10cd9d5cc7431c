// What OnCollisionEnter receives: the other collider, the relative velocity of the pair and
// up to four contact points of the step. Valid only during the callback.
#pragma once

#include "Platform/Core/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;    // world position on the other collider's surface
    Vector3 normal;   // from the other collider towards this one
    float separation; // negative while penetrating
};

struct Collision {
    static constexpr int kMaxContacts = 4;

    Collider* collider = nullptr;   // the other collider
    Rigidbody* rigidbody = nullptr; // the other collider's body, nullptr when static
    Vector3 relativeVelocity;       // other's velocity minus this one's
    ContactPoint contacts[kMaxContacts]{};
    int contactCount = 0;

    [[nodiscard]] GameObject* gameObject() const;
};
