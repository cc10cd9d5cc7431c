/*
 * Stamps events with a frame number on their way through InputFeed and turns stored events back
 * into InputFeed calls. A set sink is what switches recording on. Replayed events take the same
 * path as live ones, so they are recorded again if a sink is set.
 */
#include "Platform/Input/InputRecorder.h"

void InputEvent::Feed() const {
    switch (kind) {
    case Kind::Down:
        InputFeed::TouchDown(finger, position);
        break;
    case Kind::Move:
        InputFeed::TouchMove(finger, position);
        break;
    case Kind::Up:
        InputFeed::TouchUp(finger, position);
        break;
    case Kind::KeyDown:
        InputFeed::KeyDown(key);
        break;
    case Kind::KeyUp:
        InputFeed::KeyUp(key);
        break;
    }
}

void InputRecorder::Start(std::vector<InputEvent>* sink) {
    s_sink = sink;
    // One before the first frame, so that the first NextFrame arrives at 0.
    s_frame = -1;
}

void InputRecorder::Stop() {
    s_sink = nullptr;
}

void InputRecorder::NextFrame() {
    if (s_sink) ++s_frame;
}

void InputRecorder::Add(InputEvent::Kind kind, int finger, Vector2 position, KeyCode key) {
    if (!s_sink) return;
    InputEvent e;
    // Events fed after Start but before the first BeginFrame would carry -1; they are counted into
    // frame 0.
    e.frame = s_frame < 0 ? 0 : s_frame;
    e.kind = kind;
    e.finger = finger;
    e.position = position;
    e.key = key;
    s_sink->push_back(e);
}
