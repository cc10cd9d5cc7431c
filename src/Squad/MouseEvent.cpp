// First-touch reader over the engine's touches.
#include "Squad/MouseEvent.h"

#include "Platform/Input/Input.h"

Vector3 MouseEvent::Position() {
    // Zero is also a real screen corner, so a caller that must tell the two apart has to check the
    // touch count itself, as MoveInput::Update does.
    if (Input::touchCount() <= 0) return Vector3{};
    const Vector2 p = Input::GetTouch(0).position;
    return Vector3(p.x, p.y, 0);
}

bool MouseEvent::IsPointDown() {
    return Input::touchCount() > 0 && Input::GetTouch(0).phase == TouchPhase::Began;
}

bool MouseEvent::IsPointUp() {
    if (Input::touchCount() <= 0) return false;
    const TouchPhase p = Input::GetTouch(0).phase;
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
