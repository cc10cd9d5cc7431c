#include "Platform/App/Web/WebApp.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/Sdl/SdlAudioDevice.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Render/Gles3/GlesRenderer.h"
#include "Platform/Render/RenderFrameBuilder.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/Storage/StoreTicker.h"
#include "Platform/UI/UiDrawList.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

WebApp* g_app = nullptr; // the page has one game; its JavaScript reaches it through here

// Browser touch identifiers are arbitrary; the engine's fingers are small slots.
struct FingerSlots {
    std::array<long, Input::kMaxTouches> ids{};
    std::array<bool, Input::kMaxTouches> used{};
    int Take(long id) {
        for (int i = 0; i < Input::kMaxTouches; ++i)
            if (used[i] && ids[i] == id) return i;
        for (int i = 0; i < Input::kMaxTouches; ++i)
            if (!used[i]) {
                used[i] = true;
                ids[i] = id;
                return i;
            }
        return -1;
    }
    int Release(long id) {
        int slot = Take(id);
        if (slot >= 0) used[slot] = false;
        return slot;
    }
};

// The console shows the log by level, so the page's tests and a developer's tools see errors
// as errors.
void WriteToConsole(LogLevel level, std::string_view message) {
    static constexpr const char* kPrefix[] = {"info", "warning", "error"};
    std::string line = std::string(kPrefix[static_cast<int>(level)]) + ": " + std::string(message);
    if (level == LogLevel::Error)
        emscripten_console_error(line.c_str());
    else if (level == LogLevel::Warning)
        emscripten_console_warn(line.c_str());
    else
        emscripten_console_log(line.c_str());
}

// Drawing pixels at most: a phone at three pixels a point would fill 2.5 million a frame, and
// the world's lit, fogged pixels are what a slow GPU (or software GL) cannot fill 60 times a
// second. Above this the canvas draws fewer pixels than the screen has and the browser
// stretches it over the screen. "?max-pixels=N" in the address changes it.
constexpr int kMaxPixels = 800000;

// Drawing pixels per CSS pixel: the device's ratio, lowered to keep the canvas within `budget`.
float DrawingRatio(double cssW, double cssH, double deviceRatio, int budget) {
    const double pixels = cssW * cssH * deviceRatio * deviceRatio;
    if (pixels <= budget) return static_cast<float>(deviceRatio);
    return static_cast<float>(std::sqrt(budget / (cssW * cssH)));
}

} // namespace

struct WebApp::State {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<GlesRenderer> renderer;
    SdlAudioDevice audio;
    RenderFrameBuilder builder;
    RenderFrame frame;
    UiDrawList ui;
    FingerSlots fingers;
    bool mouseDown = false;
    bool audioUnlocked = false;
    int maxPixels = kMaxPixels;
};

WebApp::WebApp(Options options) : _options(std::move(options)), _s(std::make_unique<State>()) {
    g_app = this;
    _events.reserve(64);
    Log::SetSink(WriteToConsole);
}

WebApp::~WebApp() {
    AudioDevice::SetCurrent(nullptr);
    _s->renderer.reset();
    _s->engine.reset();
    if (_s->context > 0) emscripten_webgl_destroy_context(_s->context);
    if (g_app == this) g_app = nullptr;
}

namespace {

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* app = static_cast<WebApp*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        WebApp::Event ev{
            WebApp::Event::Kind::Move, 0, {static_cast<float>(t.targetX), static_cast<float>(t.targetY)}};
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) ev.kind = WebApp::Event::Kind::Down;
        if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL)
            ev.kind = WebApp::Event::Kind::Up;
        ev.finger = static_cast<int>(t.identifier); // mapped to a slot when delivered
        app->Queue(ev);
    }
    // Browsers count the end of a touch, not its start, as the gesture that may start sound.
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) app->UnlockAudio();
    return EM_TRUE; // no scrolling, zooming or emulated mouse events
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* app = static_cast<WebApp*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    WebApp::Event ev{
        WebApp::Event::Kind::Move, -1, {static_cast<float>(e->targetX), static_cast<float>(e->targetY)}};
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) ev.kind = WebApp::Event::Kind::Down;
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) ev.kind = WebApp::Event::Kind::Up;
    app->Queue(ev);
    if (type != EMSCRIPTEN_EVENT_MOUSEMOVE) app->UnlockAudio();
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    auto* app = static_cast<WebApp*>(user);
    app->UnlockAudio();
    if (std::strcmp(e->key, "Escape") != 0) return EM_FALSE;
    if (e->repeat) return EM_TRUE;
    app->Queue({type == EMSCRIPTEN_EVENT_KEYDOWN ? WebApp::Event::Kind::KeyDown : WebApp::Event::Kind::KeyUp,
                0,
                {},
                KeyCode::Escape});
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
    static_cast<WebApp*>(user)->PageHidden(e->hidden != 0);
    return EM_FALSE;
}

} // namespace

// The browser's back button, forwarded by WebHost.js.
extern "C" EMSCRIPTEN_KEEPALIVE void sr_web_back() {
    if (g_app) g_app->Queue({WebApp::Event::Kind::Back});
}

bool WebApp::Open() {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.antialias = EM_FALSE; // at three pixels a point, multisampling costs more than it shows
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    _s->context = emscripten_webgl_create_context(_options.canvas.c_str(), &attrs);
    if (_s->context <= 0) {
        Log::Error("[App] this browser has no WebGL 2");
        EM_ASM({
            if (Module.srShowNoWebGL) Module.srShowNoWebGL();
        });
        return false;
    }
    emscripten_webgl_make_context_current(_s->context);

    const int asked = EM_ASM_INT({ return Module.srMaxPixelsInAddress(); });
    if (asked > 0) _s->maxPixels = asked;
    ResourcePath::SetRoots(_options.resourceRoots);
    ResizeCanvas();
    _s->renderer = std::make_unique<GlesRenderer>();
    if (!_s->renderer->Initialize("Fonts/GameFont")) return false;
    // The audio context starts suspended; the first touch resumes it.
    if (_s->audio.Open()) AudioDevice::SetCurrent(&_s->audio);

    const char* c = _options.canvas.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    return true;
}

void WebApp::UnlockAudio() {
    if (_s->audioUnlocked) return;
    _s->audioUnlocked = true;
    _s->audio.Resume();
}

void WebApp::PageHidden(bool hidden) {
    if (!_s->engine) return;
    // Hidden pages get no animation frames: pause now, and let the save reach IndexedDB now.
    bool wasDirty = PlayerPrefs::Store().IsDirty();
    _s->audio.SetMuted(hidden);
    _s->engine->SendApplicationPause(hidden);
    SyncStoreIfSaved(wasDirty);
}

void WebApp::SyncStoreIfSaved(bool wasDirty) {
    if (wasDirty && !PlayerPrefs::Store().IsDirty()) EM_ASM({ Module.srSyncStore(); });
}

void WebApp::Vibrate(int milliseconds) {
    EM_ASM(
        {
            if (navigator.vibrate) navigator.vibrate($0);
        },
        milliseconds);
}

void WebApp::ResizeCanvas() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(_options.canvas.c_str(), &cssW, &cssH);
    const double deviceRatio = std::max(emscripten_get_device_pixel_ratio(), 0.25);
    _pixelRatio = DrawingRatio(std::max(cssW, 1.0), std::max(cssH, 1.0), deviceRatio, _s->maxPixels);
    int w = std::max(1, static_cast<int>(std::lround(cssW * _pixelRatio)));
    int h = std::max(1, static_cast<int>(std::lround(cssH * _pixelRatio)));
    if (w != static_cast<int>(_size.x) || h != static_cast<int>(_size.y)) {
        emscripten_set_canvas_element_size(_options.canvas.c_str(), w, h);
        _size = {static_cast<float>(w), static_cast<float>(h)};
    }
    InputFeed::SetScreenSize(_size);
}

void WebApp::DeliverEvents() {
    State& s = *_s;
    // CSS pixels from the top-left to drawing pixels from the bottom-left, as touches have it.
    auto toScreen = [&](Vector2 css) { return Vector2{css.x * _pixelRatio, _size.y - css.y * _pixelRatio}; };
    for (const Event& e : _events) {
        switch (e.kind) {
        case Event::Kind::Down:
        case Event::Kind::Move:
        case Event::Kind::Up: {
            int finger = 0;
            if (e.finger == -1) { // the mouse: only while its button is held
                if (e.kind == Event::Kind::Move && !s.mouseDown) break;
                if (e.kind == Event::Kind::Up && !s.mouseDown) break;
                s.mouseDown = e.kind != Event::Kind::Up;
            } else {
                finger = e.kind == Event::Kind::Up ? s.fingers.Release(e.finger) : s.fingers.Take(e.finger);
                if (finger < 0) break; // more fingers than the engine tracks
            }
            if (e.kind == Event::Kind::Down) InputFeed::TouchDown(finger, toScreen(e.css));
            if (e.kind == Event::Kind::Move) InputFeed::TouchMove(finger, toScreen(e.css));
            if (e.kind == Event::Kind::Up) InputFeed::TouchUp(finger, toScreen(e.css));
            break;
        }
        case Event::Kind::KeyDown:
            InputFeed::KeyDown(e.key);
            break;
        case Event::Kind::KeyUp:
            InputFeed::KeyUp(e.key);
            break;
        case Event::Kind::Back:
            // The press and release of a phone's back key, as one frame's key-down.
            InputFeed::KeyDown(KeyCode::Escape);
            _backFrames = 0;
            break;
        }
    }
    _events.clear();
}

void WebApp::Run(std::function<void()> setup) {
    InputFeed::Reset();
    PlayerPrefs::SetDirectory(_options.storeDirectory);
    _s->engine = std::make_unique<Engine>();
    _s->engine->System<StoreTicker>();
    if (setup) setup();
    _previous = emscripten_get_now();
    // 0 fps: the browser's animation frames, which follow the display and stop when hidden.
    emscripten_set_main_loop_arg(FrameThunk, this, 0, EM_FALSE);
}

void WebApp::FrameThunk(void* self) {
    static_cast<WebApp*>(self)->Frame();
}

void WebApp::Frame() {
    State& s = *_s;
    if (_quit) return;
    double now = emscripten_get_now();
    // A tab that was away gets one nominal step, not a leap of the whole absence.
    float dt = static_cast<float>(std::min((now - _previous) / 1000.0, 0.1));
    _previous = now;
    bool wasDirty = PlayerPrefs::Store().IsDirty();

    // 1. Input for this frame is fixed before anything runs; a back press lasts one frame.
    InputFeed::BeginFrame();
    if (_backFrames == 0) InputFeed::KeyUp(KeyCode::Escape);
    ResizeCanvas();
    DeliverEvents();
    // 2-7. The engine's frame on the real clock (the first frame gets a nominal step).
    s.engine->Frame(_frame == 0 ? 1.0f / 60.0f : dt);
    // 8. Rendering: the scene as the main camera sees it, then the UI layer over it. The
    // browser presents the canvas when this returns.
    s.builder.Build(s.frame);
    BuildUiDrawList(s.ui);
    s.renderer->BeginFrame(_size);
    s.renderer->DrawScene(s.frame);
    s.renderer->DrawUi(s.ui);
    s.renderer->EndFrame();
    if (_frame == 0) Log::Infof("[App] first frame at %.0f ms", emscripten_get_now());
    ++_frame;
    SyncStoreIfSaved(wasDirty);

    if (_backFrames >= 0 && ++_backFrames > 30 && !Application::quitRequested) {
        // The game kept running: the next back press must come to it again.
        _backFrames = -1;
        EM_ASM({ Module.srArmBack(); });
    }
    if (Application::quitRequested) {
        // Quitting is the browser's back: save, hand the store to IndexedDB, leave the page.
        _quit = true;
        s.engine->SendApplicationQuit();
        PlayerPrefs::Save();
        emscripten_cancel_main_loop();
        EM_ASM({ Module.srSyncStore(function() { history.back(); }); });
    }
}
