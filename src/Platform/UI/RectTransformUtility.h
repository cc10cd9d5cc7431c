// Conversions between world, screen and rect-local points. `camera` is the UI camera of the
// canvas (null: a screen overlay, where world is screen pixels). A point seen by a 3D camera
// comes in through its world-to-screen function, so this file needs no 3D camera type.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"

#include <functional>

class RectTransform;
class UiCamera;

class RectTransformUtility {
public:
    using WorldToScreenFn = std::function<Vector3(const Vector3&)>;

    [[nodiscard]] static Vector2 WorldToScreenPoint(const UiCamera* camera, const Vector3& world);
    // Through a 3D camera's projection (pass its WorldToScreenPoint); z is dropped.
    [[nodiscard]] static Vector2 WorldToScreenPoint(const WorldToScreenFn& project, const Vector3& world);
    // The point of `rect`'s plane under the screen point, in its local space. False (and `local`
    // untouched) when the plane is degenerate (zero scale) so no point maps onto it.
    static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screen,
                                                   const UiCamera* camera, Vector2& local);
    static bool ScreenPointToWorldPointInRectangle(RectTransform& rect, Vector2 screen,
                                                   const UiCamera* camera, Vector3& world);
    // True when the screen point lies inside the rect's (possibly rotated) world quad.
    [[nodiscard]] static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screen,
                                                           const UiCamera* camera);
    // The same for the rectangle as the last UI pass laid it out (touch hit tests, right
    // after one): no layout on the way.
    [[nodiscard]] static bool LaidOutRectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen,
                                                                  const UiCamera* camera);
};
