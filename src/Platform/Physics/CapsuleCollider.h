// Capsule collider: `height` end to end (caps included) along `direction` (0 X, 1 Y, 2 Z).
#pragma once

#include "Platform/Physics/Collider.h"

class CapsuleCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return _radius; }
    void SetRadius(float value);
    [[nodiscard]] float height() const { return _height; }
    void SetHeight(float value);
    [[nodiscard]] int direction() const { return _direction; }
    void SetDirection(int value);
    [[nodiscard]] ColliderShape Shape() const override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int _direction = 1;
};
