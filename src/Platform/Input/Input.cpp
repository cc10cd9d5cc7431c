/*
 * Turns touch and key events into the per-frame state that game code reads from the statics of
 * Input. BeginFrame ages what the previous frame left behind, and the feed calls after it apply
 * the new events. Touch and key events go to InputRecorder before anything else, even those then
 * ignored here, so a recording holds what was fed rather than what was kept.
 */
#include "Platform/Input/Input.h"

#include "Platform/Input/InputRecorder.h"

namespace {
int IndexOf(int fingerId, const std::array<Touch, Input::kMaxTouches>& touches, int count) {
    for (int i = 0; i < count; ++i)
        if (touches[static_cast<size_t>(i)].fingerId == fingerId) return i;
    return -1;
}
} // namespace

Touch Input::GetTouch(int index) {
    // A bad index yields a default Touch, which looks like finger 0 with phase Began, so callers
    // must stay below touchCount().
    if (index < 0 || index >= s_touchCount) return Touch{};
    return s_touches[static_cast<size_t>(index)];
}

void InputFeed::BeginFrame() {
    // The recorder moves on first, so that events fed after this call carry the new frame number.
    InputRecorder::NextFrame();
    auto& t = Input::s_touches;
    // Packs the surviving touches to the front in their old order. `out` cannot pass `i`, so no
    // unread slot is overwritten: fingers 1, 2, 3 with 2 ended become 1, 3 and a count of 2.
    int out = 0;
    for (int i = 0; i < Input::s_touchCount; ++i) {
        Touch touch = t[static_cast<size_t>(i)];
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) continue;
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        t[static_cast<size_t>(out++)] = touch;
    }
    Input::s_touchCount = out;
    // Only the presses are cleared; held keys stay set until their KeyUp.
    Input::s_keyDown.fill(false);
}

void InputFeed::TouchDown(int fingerId, Vector2 position) {
    InputRecorder::Add(InputEvent::Kind::Down, fingerId, position, KeyCode::None);
    int i = IndexOf(fingerId, Input::s_touches, Input::s_touchCount);
    // A finger already listed reuses its slot, so no finger appears twice. If it lifts and lands
    // again within one frame, Began replaces Ended.
    if (i < 0) {
        // With all 10 slots taken the new finger is dropped, and its later moves and release find
        // no slot and are ignored too.
        if (Input::s_touchCount >= Input::kMaxTouches) return;
        i = Input::s_touchCount++;
    }
    Input::s_touches[static_cast<size_t>(i)] = Touch{fingerId, position, {}, TouchPhase::Began};
}

void InputFeed::TouchMove(int fingerId, Vector2 position) {
    InputRecorder::Add(InputEvent::Kind::Move, fingerId, position, KeyCode::None);
    int i = IndexOf(fingerId, Input::s_touches, Input::s_touchCount);
    if (i < 0) return;
    Touch& t = Input::s_touches[static_cast<size_t>(i)];
    // Adds up because several moves can arrive in one frame: from 100 to 110 and then 115 gives 10
    // + 5 = 15. It must run before the position is overwritten.
    t.deltaPosition += position - t.position;
    t.position = position;
    if (t.phase != TouchPhase::Began)
        t.phase = TouchPhase::Moved; // a touch that began this frame stays Began
}

void InputFeed::TouchUp(int fingerId, Vector2 position) {
    InputRecorder::Add(InputEvent::Kind::Up, fingerId, position, KeyCode::None);
    int i = IndexOf(fingerId, Input::s_touches, Input::s_touchCount);
    if (i < 0) return;
    Touch& t = Input::s_touches[static_cast<size_t>(i)];
    t.deltaPosition += position - t.position;
    t.position = position;
    // The touch stays listed until the next BeginFrame so that the game can see it end. A tap that
    // starts and ends in one frame shows only as Ended.
    t.phase = TouchPhase::Ended;
}

void InputFeed::KeyDown(KeyCode key) {
    InputRecorder::Add(InputEvent::Kind::KeyDown, 0, {}, key);
    auto k = static_cast<size_t>(key);
    // A repeated KeyDown for a key still held does not count as a new press.
    if (!Input::s_keyHeld[k]) Input::s_keyDown[k] = true;
    Input::s_keyHeld[k] = true;
}

void InputFeed::KeyUp(KeyCode key) {
    InputRecorder::Add(InputEvent::Kind::KeyUp, 0, {}, key);
    // s_keyDown is left alone, so a key pressed and released within one frame is still reported by
    // GetKeyDown.
    Input::s_keyHeld[static_cast<size_t>(key)] = false;
}

void InputFeed::SetScreenSize(Vector2 size) {
    Input::s_screenSize = size;
}

void InputFeed::SetSafeInsets(ScreenInsets insets) {
    Input::s_safeInsets = insets;
}

void InputFeed::Reset() {
    Input::s_touchCount = 0;
    Input::s_keyDown.fill(false);
    Input::s_keyHeld.fill(false);
    // Repeats the initial value given in Input.h; the two must be changed together.
    Input::s_screenSize = {1080, 1920};
    Input::s_safeInsets = {};
}
