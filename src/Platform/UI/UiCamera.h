// The camera that sees the UI canvases: orthographic, one world unit per screen pixel, looking
// down -z. Its Transform's position is the world point shown at the screen centre. Canvases
// without a camera are screen overlays, where world space is screen pixels as they stand.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"

class UiCamera : public Component {
public:
    UiCamera() { SkipFrameCallbacks(); }

    // World point to screen pixels (z is kept as depth).
    [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
    // Screen pixels to the world point on the plane z = `planeZ`.
    [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector2& screen, float planeZ = 0) const;
};
