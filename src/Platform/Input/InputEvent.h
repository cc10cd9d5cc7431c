// One input event as a host feeds it: a touch or key change and the frame it arrived in.
// Recordings are lists of these; replaying them feeds the same calls in the same frames.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/Input/Input.h"

#include <cstdint>

struct InputEvent {
    enum class Kind : uint8_t { Down, Move, Up, KeyDown, KeyUp };
    int frame = 0;
    Kind kind = Kind::Down;
    int finger = 0;
    Vector2 position{};
    KeyCode key = KeyCode::None;

    // Hands the event to InputFeed (the frame is the caller's business).
    void Feed() const;
};
