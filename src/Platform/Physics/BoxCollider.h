// Box collider: full extents `size` around `center`, in the object's local space.
#pragma once

#include "Platform/Physics/Collider.h"

class BoxCollider : public Collider {
public:
    [[nodiscard]] Vector3 size() const { return _size; }
    void SetSize(const Vector3& value);
    [[nodiscard]] ColliderShape Shape() const override;

private:
    Vector3 _size{1, 1, 1};
};
