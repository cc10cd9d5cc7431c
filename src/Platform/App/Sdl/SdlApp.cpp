#include "Platform/App/Sdl/SdlApp.h"

#include "Platform/App/Headless/DefaultRoots.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/Mixer/MixerAudioDevice.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Gles3/GlesRenderer.h"
#include "Platform/Render/PngWriter.h"
#include "Platform/Render/RenderFrameBuilder.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/Storage/StoreTicker.h"
#include "Platform/UI/UiDrawList.h"
#include "Platform/UI/UiDrawListDump.h"

#include <SDL.h>

#include <algorithm>

struct SdlApp::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlesRenderer> renderer;
    MixerAudioDevice audio;
    RenderFrameBuilder builder;
    RenderFrame frame;
    std::vector<RenderFrame> textureFrames; // one per camera drawing into a texture, reused
    UiDrawList ui;
    Vector2 size{540, 960};
    bool mouseDown = false;
    size_t nextReplay = 0;
};

SdlApp::SdlApp(Options options) : _options(std::move(options)), _s(std::make_unique<State>()) {}

SdlApp::~SdlApp() {
    AudioDevice::SetCurrent(nullptr);
    _s->renderer.reset(); // GL objects go while the context lives
    _s->engine.reset();
    if (_s->context) SDL_GL_DeleteContext(_s->context);
    if (_s->window) SDL_DestroyWindow(_s->window);
    SDL_Quit();
}

bool SdlApp::Open() {
    // Touches arrive as touches; the mouse stands in only where there is no touch screen.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Errorf("[App] no display: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    _s->window = SDL_CreateWindow("Squad Run", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                                  _options.height,
                                  SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_s->window) {
        Log::Errorf("[App] window could not be opened: %s", SDL_GetError());
        return false;
    }
    _s->context = SDL_GL_CreateContext(_s->window);
    if (!_s->context) {
        Log::Errorf("[App] no OpenGL ES 3.0 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_SetSwapInterval(0); // the loop paces itself to the target frame rate

    ResourcePath::SetRoots(_options.resourceRoots.empty() ? DefaultResourceRoots() : _options.resourceRoots);
    _s->renderer = std::make_unique<GlesRenderer>();
    if (!_s->renderer->Initialize("Fonts/GameFont")) return false;
    if (_s->audio.Open()) AudioDevice::SetCurrent(&_s->audio);
    return true;
}

void SdlApp::PollEvents(int frame) {
    State& s = *_s;
    InputFeed::BeginFrame();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    s.size = {static_cast<float>(std::max(w, 1)), static_cast<float>(std::max(h, 1))};
    InputFeed::SetScreenSize(s.size);
    // Window points to drawable pixels, origin bottom-left as touches have it.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(s.window, &ww, &wh);
    float kx = s.size.x / static_cast<float>(std::max(ww, 1)),
          ky = s.size.y / static_cast<float>(std::max(wh, 1));
    auto toScreen = [&](float x, float y) { return Vector2{x * kx, s.size.y - y * ky}; };

    const bool replaying = !_options.replay.empty();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // A replay owns the pointer: live presses would change what it shows.
        if (replaying &&
            (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP || e.type == SDL_MOUSEMOTION ||
             e.type == SDL_FINGERDOWN || e.type == SDL_FINGERUP || e.type == SDL_FINGERMOTION))
            continue;
        switch (e.type) {
        case SDL_QUIT:
            _quit = true;
            break;
        // On a phone the app goes to the background (a video's activity covers it, the
        // player switches away): the same pause as a minimized window.
        case SDL_APP_WILLENTERBACKGROUND:
            s.engine->SendApplicationPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            s.engine->SendApplicationPause(false);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) s.engine->SendApplicationPause(true);
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) s.engine->SendApplicationPause(false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
                s.mouseDown = true;
                InputFeed::TouchDown(
                    0, toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_MOUSEMOTION:
            if (s.mouseDown && e.motion.which != SDL_TOUCH_MOUSEID)
                InputFeed::TouchMove(
                    0, toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && s.mouseDown && e.button.which != SDL_TOUCH_MOUSEID) {
                s.mouseDown = false;
                InputFeed::TouchUp(0,
                                   toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger coordinates are 0..1 over the window, top-left origin.
            Vector2 p{e.tfinger.x * s.size.x, s.size.y - e.tfinger.y * s.size.y};
            int id = static_cast<int>(e.tfinger.fingerId % Input::kMaxTouches);
            if (e.type == SDL_FINGERDOWN) InputFeed::TouchDown(id, p);
            if (e.type == SDL_FINGERMOTION) InputFeed::TouchMove(id, p);
            if (e.type == SDL_FINGERUP) InputFeed::TouchUp(id, p);
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE && !e.key.repeat) InputFeed::KeyDown(KeyCode::Escape);
            if (e.key.keysym.sym == SDLK_F5 && !e.key.repeat && _options.onReloadKey) _options.onReloadKey();
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE) InputFeed::KeyUp(KeyCode::Escape);
            break;
        default:
            break;
        }
    }
    // Scripted taps: down on their frame, up on the next.
    for (const Tap& t : _options.taps) {
        Vector2 p = toScreen(t.position.x, t.position.y);
        if (t.frame == frame) InputFeed::TouchDown(0, p);
        if (t.frame + 1 == frame) InputFeed::TouchUp(0, p);
    }
    // Scripted drags: a straight line from the first frame to the last.
    for (const Drag& d : _options.drags) {
        if (frame < d.firstFrame || frame > d.lastFrame) continue;
        const int span = std::max(1, d.lastFrame - d.firstFrame);
        const float k = static_cast<float>(frame - d.firstFrame) / static_cast<float>(span);
        Vector2 p = toScreen(d.from.x + (d.to.x - d.from.x) * k, d.from.y + (d.to.y - d.from.y) * k);
        if (frame == d.firstFrame)
            InputFeed::TouchDown(0, p);
        else if (frame == d.lastFrame)
            InputFeed::TouchUp(0, p);
        else
            InputFeed::TouchMove(0, p);
    }
    // Recorded events, in screen pixels of the recording's screen.
    const float rx = s.size.x / std::max(_options.replayScreen.x, 1.0f),
                ry = s.size.y / std::max(_options.replayScreen.y, 1.0f);
    while (s.nextReplay < _options.replay.size() && _options.replay[s.nextReplay].frame <= frame) {
        InputEvent ev = _options.replay[s.nextReplay++];
        ev.position = {ev.position.x * rx, ev.position.y * ry};
        ev.Feed();
    }
}

void SdlApp::RenderFrameAndMaybeShoot(bool last) {
    State& s = *_s;
    // 8. Rendering: cameras that draw into textures first (the UI shows those textures), then
    // the scene as the main camera sees it, then the UI layer over it.
    size_t targets = 0;
    for (const Camera* c : Camera::allCameras()) {
        if (!c->targetTexture) continue;
        if (targets == s.textureFrames.size()) s.textureFrames.emplace_back();
        s.builder.Build(s.textureFrames[targets++], c);
    }
    s.builder.Build(s.frame);
    BuildUiDrawList(s.ui);
    s.renderer->BeginFrame(s.size);
    for (size_t i = 0; i < targets; ++i)
        s.renderer->DrawScene(s.textureFrames[i]);
    s.renderer->DrawScene(s.frame);
    s.renderer->DrawUi(s.ui);
    s.renderer->EndFrame();
    _lastStats = s.renderer->stats();
    ++_framesDrawn;
    if (last && !_options.uiDump.empty()) WriteUiDrawListJson(s.ui, _options.uiDump);
    if (last && !_options.screenshot.empty()) {
        std::vector<uint8_t> pixels;
        int w = 0, h = 0;
        // A screenshot that was asked for and not written fails the run (Run returns 1).
        _screenshotFailed =
            !s.renderer->ReadPixels(pixels, w, h) || !PngWriter::Write(_options.screenshot, w, h, pixels);
    }
    SDL_GL_SwapWindow(s.window);
}

int SdlApp::Run(const std::function<void()>& setup) {
    State& s = *_s;
    InputFeed::Reset();
    if (!_options.storeDirectory.empty()) PlayerPrefs::SetDirectory(_options.storeDirectory);
    s.engine = std::make_unique<Engine>();
    s.engine->System<StoreTicker>();
    if (setup) setup();

    uint64_t frequency = SDL_GetPerformanceFrequency();
    uint64_t previous = SDL_GetPerformanceCounter();
    for (int frame = 0; !_quit && !Application::quitRequested; ++frame) {
        if (_options.frames >= 0 && frame >= _options.frames) break;
        uint64_t now = SDL_GetPerformanceCounter();
        float dt = static_cast<float>(static_cast<double>(now - previous) / static_cast<double>(frequency));
        previous = now;
        // 1. Input for this frame is fixed before anything runs.
        PollEvents(frame);
        if (_options.everyFrame) _options.everyFrame();
        // 2-7. The engine's frame on the real clock (the first frame gets a nominal step), or on
        // the fixed step that makes scripted runs and screenshots repeat exactly.
        if (_options.fixedDt > 0)
            dt = _options.fixedDt;
        else if (frame == 0)
            dt = 1.0f / 60.0f;
        s.engine->Frame(dt);
        bool last = _options.frames >= 0 && frame + 1 == _options.frames;
        RenderFrameAndMaybeShoot(last);

        // Pace to the target frame rate; the frame-limited runs of tools go flat out.
        int target = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
        if (_options.frames < 0) {
            double spent =
                static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            double wait = 1.0 / target - spent;
            if (wait > 0) SDL_Delay(static_cast<uint32_t>(wait * 1000));
        }
    }
    // Quitting is an application event: components save what they must, then the store.
    s.engine->SendApplicationQuit();
    PlayerPrefs::Save();
    return _screenshotFailed ? 1 : 0;
}
