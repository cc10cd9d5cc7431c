// Sphere collider: `radius` around `center`, scaled by the largest axis of the transform.
#pragma once

#include "Platform/Physics/Collider.h"

class SphereCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float value);
    [[nodiscard]] ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
};
