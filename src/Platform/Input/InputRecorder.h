// Keeps every event that reaches InputFeed, stamped with its frame: frame 0 is the first
// BeginFrame after Start. Live, scripted and replayed input all pass here, so one recording
// serves the window and the headless host alike. Main thread only.
#pragma once

#include "Platform/Input/InputEvent.h"

#include <vector>

class InputRecorder {
public:
    // Appends to `sink` from the next frame on, until Stop; `sink` must outlive the recording.
    static void Start(std::vector<InputEvent>* sink);
    static void Stop();
    [[nodiscard]] static bool recording() { return s_sink != nullptr; }

private:
    friend class InputFeed;
    static void NextFrame();
    static void Add(InputEvent::Kind kind, int finger, Vector2 position, KeyCode key);

    static inline std::vector<InputEvent>* s_sink = nullptr;
    static inline int s_frame = -1;
};
