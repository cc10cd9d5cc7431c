// Reads the first touch only (mouse buttons are never consulted).
#pragma once

#include "Platform/Core/Vector3.h"

class MouseEvent {
public:
    // First touch position as (x, y, 0); zero when no finger touches.
    [[nodiscard]] static Vector3 Position();
    // The first touch began / ended or was cancelled this frame.
    [[nodiscard]] static bool IsPointDown();
    [[nodiscard]] static bool IsPointUp();
};
