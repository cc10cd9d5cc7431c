// Result of Physics::Raycast: the nearest collider along the ray.
#pragma once

#include "Platform/Core/Vector3.h"

class Collider;
class Rigidbody;

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;

    [[nodiscard]] Rigidbody* rigidbody() const;
};
