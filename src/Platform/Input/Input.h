// Touches and keys of the current frame, fixed when the host polls input at the start of
// the frame. Hosts feed events through InputFeed; game code only reads.
#pragma once

#include "Platform/Core/Vector2.h"

#include <array>
#include <cstdint>

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

enum class KeyCode : uint16_t { None = 0, Escape, Space, Return, Left, Right, Up, Down, Count };

// Pixels along each screen edge that a notch, rounded corners or the system bars may cover.
struct ScreenInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
};

struct Touch {
    int fingerId = 0;
    Vector2 position;      // screen pixels, origin bottom-left
    Vector2 deltaPosition; // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static constexpr int kMaxTouches = 10;

    [[nodiscard]] static int touchCount() { return s_touchCount; }
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static bool GetKeyDown(KeyCode key) { return s_keyDown[static_cast<size_t>(key)]; }
    [[nodiscard]] static bool GetKey(KeyCode key) { return s_keyHeld[static_cast<size_t>(key)]; }
    [[nodiscard]] static Vector2 screenSize() { return s_screenSize; }
    // The unsafe margins of the screen; UI marked safe-area keeps out of them.
    [[nodiscard]] static ScreenInsets safeInsets() { return s_safeInsets; }
    // Set to false while a full-screen overlay owns input (panels still get their touches).
    static inline bool multiTouchEnabled = false;

private:
    friend class InputFeed;
    static inline std::array<Touch, kMaxTouches> s_touches{};
    static inline int s_touchCount = 0;
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_keyDown{};
    static inline std::array<bool, static_cast<size_t>(KeyCode::Count)> s_keyHeld{};
    static inline Vector2 s_screenSize{1080, 1920};
    static inline ScreenInsets s_safeInsets{};
};

// The writing side, used by hosts and tests. Call BeginFrame, then the events of the frame.
class InputFeed {
public:
    // Ends last frame's touches (ended ones disappear, moved ones become stationary) and clears
    // this frame's key presses.
    static void BeginFrame();
    static void TouchDown(int fingerId, Vector2 position);
    static void TouchMove(int fingerId, Vector2 position);
    static void TouchUp(int fingerId, Vector2 position);
    static void KeyDown(KeyCode key);
    static void KeyUp(KeyCode key);
    static void SetScreenSize(Vector2 size);
    static void SetSafeInsets(ScreenInsets insets);
    static void Reset();
};
