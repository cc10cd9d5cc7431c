// The browser host: WebGL 2 on the page's canvas at the device pixel ratio, touches and the
// mouse as the finger, the browser's back (and Escape) as the back key, page hide/show as
// pause/resume, the store on IndexedDB, SDL2 audio that the first touch unlocks. The browser
// calls the frame through emscripten_set_main_loop, so Run returns at once.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class WebApp {
public:
    struct Options {
        std::string canvas = "#canvas";
        std::string storeDirectory = "/store"; // mounted on IndexedDB by WebHost.js
        std::vector<std::string> resourceRoots{"/Resources"};
    };

    explicit WebApp(Options options);
    ~WebApp();
    WebApp(const WebApp&) = delete; // owns the page's context and the engine
    WebApp& operator=(const WebApp&) = delete;

    // Creates the WebGL 2 context, the renderer and audio, and hooks the page's events.
    // Without WebGL 2 it logs, has the page say so and returns false.
    bool Open();
    // Builds the first scene through `setup` and hands the frames to the browser.
    void Run(std::function<void()> setup);

    // Frames drawn so far (the page's tests read it).
    [[nodiscard]] int frames() const { return _frame; }
    // Touch-screen pixels per CSS pixel, and the drawing size in pixels.
    [[nodiscard]] float pixelRatio() const { return _pixelRatio; }
    [[nodiscard]] Vector2 size() const { return _size; }

    // One vibration through the browser's vibration call (ignored where there is none).
    static void Vibrate(int milliseconds);

    // Page events, queued for the next frame's input step (called from the page's handlers).
    struct Event {
        enum class Kind { Down, Move, Up, KeyDown, KeyUp, Back } kind;
        int finger = 0;
        Vector2 css; // CSS pixels from the canvas's top-left
        KeyCode key = KeyCode::None;
    };
    void Queue(const Event& e) { _events.push_back(e); }
    // The page was hidden (true) or shown again.
    void PageHidden(bool hidden);
    // Audio may start only inside a user gesture: the page's first touch or key calls this.
    void UnlockAudio();

private:
    struct State;
    static void FrameThunk(void* self);
    void Frame();
    void ResizeCanvas();
    void DeliverEvents();
    // After anything that may have saved the store, copies the folder to IndexedDB.
    void SyncStoreIfSaved(bool wasDirty);

    Options _options;
    std::unique_ptr<State> _s;
    std::vector<Event> _events; // reserved; filled between frames
    Vector2 _size{1, 1};
    float _pixelRatio = 1;
    int _frame = 0;
    int _backFrames = -1; // frames since a back press that has not (yet) quit the game
    double _previous = 0;
    bool _quit = false;
};
