// A half-line from `origin` along the unit `direction` (screen picks, aiming).
#pragma once

#include "Platform/Core/Vector3.h"

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};

    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};
