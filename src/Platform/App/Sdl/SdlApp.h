// The windowed host: an SDL2 window with a GLES 3 context, mouse or touch as the finger, the
// Escape key as the back key, SDL2_mixer audio, and the frame loop at the target frame rate.
// Scripted taps, a frame limit and a last-frame screenshot serve tests and tools.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Render/Renderer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SdlApp {
public:
    struct Tap {
        Vector2 position; // window pixels, origin top-left as the window system gives them
        int frame = 0;
    };
    struct Drag {
        Vector2 from, to;                  // window pixels, as for taps
        int firstFrame = 0, lastFrame = 0; // down on the first, moved each frame, up on the last
    };
    struct Options {
        int width = 540, height = 960;
        int frames = -1;        // stop after this many frames; -1 runs until closed
        std::string screenshot; // PNG of the last frame
        std::string uiDump;     // the last frame's UI draw list as JSON lines (screenshot checks)
        std::vector<Tap> taps;
        std::vector<Drag> drags;
        float fixedDt = 0; // > 0: every frame advances the game by this much, whatever the clock
        // Recorded events fed on their frames, their positions scaled from `replayScreen` to the
        // drawable; the mouse and fingers are ignored meanwhile, so nothing disturbs the replay.
        std::vector<InputEvent> replay;
        Vector2 replayScreen{1080, 1920};
        std::function<void()> onReloadKey;      // F5
        std::function<void()> everyFrame;       // after input, before the game's frame
        std::string storeDirectory;             // empty: the user's data directory
        std::vector<std::string> resourceRoots; // empty: the build's default roots
    };

    explicit SdlApp(Options options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete; // owns the window and the engine
    SdlApp& operator=(const SdlApp&) = delete;

    // Opens the window, the GL context, the renderer and audio; logs and returns false when
    // there is no display or no GLES 3.
    bool Open();
    // Runs frames until the window closes or the frame limit; `setup` builds the first scene
    // once the engine exists. Returns the process exit code.
    int Run(const std::function<void()>& setup);
    // What the last frame drawn cost.
    [[nodiscard]] RenderStats lastStats() const { return _lastStats; }
    // How many frames Run really drew (a quit or a closed window ends it early).
    [[nodiscard]] int framesDrawn() const { return _framesDrawn; }

private:
    struct State;
    void PollEvents(int frame);
    void RenderFrameAndMaybeShoot(bool last);

    Options _options;
    std::unique_ptr<State> _s;
    RenderStats _lastStats;
    bool _screenshotFailed = false;
    bool _quit = false;
    int _framesDrawn = 0;
};
