// Pixel-exact orthographic mapping of the UI camera.

#include "Platform/UI/UiCamera.h"

#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"

Vector3 UiCamera::WorldToScreenPoint(const Vector3& world) const {
    Vector3 c = transform()->position();
    Vector2 half = Input::screenSize() * 0.5f;
    // With an 800x600 screen and the camera at (100, 50), world (130, 50) gives 130 - 100 + 400 =
    // 430 and 50 - 50 + 300 = 300.
    return {world.x - c.x + half.x, world.y - c.y + half.y, world.z - c.z};
}

Vector3 UiCamera::ScreenToWorldPoint(const Vector2& screen, float planeZ) const {
    Vector3 c = transform()->position();
    Vector2 half = Input::screenSize() * 0.5f;
    // Inverts the x and y mapping; depth does not affect them, so planeZ passes straight through.
    return {screen.x - half.x + c.x, screen.y - half.y + c.y, planeZ};
}
