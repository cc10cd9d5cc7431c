// The headless host: an engine on a fixed 1/60 s clock, scripted touches and keys, no
// window, renderer or audio device. A run is a pure function of its seeds and inputs.
#pragma once

#include "Platform/Core/Engine.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Input/Input.h"
#include "Platform/Input/InputEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class HeadlessApp {
public:
    struct Options {
        std::vector<std::string> resourceRoots; // empty: the build's default roots
        float frameSeconds = 1.0f / 60.0f;
        Vector2 screenSize{1080, 1920};
        std::string storeDirectory; // empty: the user's data directory
    };

    explicit HeadlessApp(Options options);
    ~HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete; // owns the one engine
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    [[nodiscard]] Engine& engine() { return *_engine; }
    [[nodiscard]] int frame() const { return _frame; }

    // Scripted input, delivered at the start of the given frame (0 = the next frame run).
    void ScriptTouchDown(int frame, Vector2 position, int finger = 0);
    void ScriptTouchMove(int frame, Vector2 position, int finger = 0);
    void ScriptTouchUp(int frame, Vector2 position, int finger = 0);
    void ScriptTap(int frame, Vector2 position); // down on `frame`, up on the next
    void ScriptKey(int frame, KeyCode key);      // down on `frame`, up on the next
    // A recorded event, fed on its own frame (replays).
    void Script(const InputEvent& e);

    // Runs one frame: input for this frame, then the engine's frame.
    void RunFrame();
    // Runs frames until `done` is true or `maxFrames` ran; returns the frames run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);
    void RunFrames(int count);

    // Application events, as a phone would send them.
    void Pause(bool paused) { _engine->SendApplicationPause(paused); }
    void Quit();

private:
    struct ScriptedEvent {
        int frame;
        enum class Kind { Down, Move, Up, KeyDown, KeyUp } kind;
        Vector2 position;
        int finger;
        KeyCode key;
    };
    void Add(ScriptedEvent e);

    Options _options;
    std::unique_ptr<Engine> _engine;
    std::vector<ScriptedEvent> _events; // sorted by frame
    size_t _nextEvent = 0;
    int _frame = 0;
    bool _quit = false;
};
