/*
 * Plays scripted input into an engine, one fixed-length frame at a time. The Script calls put
 * events into one list sorted by frame; RunFrame feeds the due ones to InputFeed and then steps
 * the engine, and RunFrames and RunUntil repeat it. Input, resource roots and stored preferences
 * are set through static calls, not held by the instance.
 */
#include "Platform/App/Headless/HeadlessApp.h"

#include "Platform/App/Headless/DefaultRoots.h"
#include "Platform/App/Headless/EngineTypes.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/Storage/StoreTicker.h"

#include <algorithm>

HeadlessApp::HeadlessApp(Options options) : _options(std::move(options)) {
    RegisterEngineTypes();
    ResourcePath::SetRoots(_options.resourceRoots.empty() ? DefaultResourceRoots() : _options.resourceRoots);
    InputFeed::Reset();
    InputFeed::SetScreenSize(_options.screenSize);
    if (!_options.storeDirectory.empty()) PlayerPrefs::SetDirectory(_options.storeDirectory);
    _engine = std::make_unique<Engine>();
    _engine->System<StoreTicker>();
}

HeadlessApp::~HeadlessApp() {
    // Quit uses the engine, so it must come before the reset; after an earlier Quit it does
    // nothing.
    Quit();
    _engine.reset();
}

void HeadlessApp::Quit() {
    if (_quit) return;
    _quit = true;
    _engine->SendApplicationQuit();
    PlayerPrefs::Save(); // whatever the game did, nothing stored is lost at exit
}

void HeadlessApp::Add(ScriptedEvent e) {
    // The search skips played events, so a late one still lands where RunFrame will reach it.
    // Equal frames keep call order: with 3, 5, 5 unplayed, another 5 goes last.
    auto pos = std::upper_bound(_events.begin() + static_cast<long>(_nextEvent), _events.end(), e.frame,
                                [](int f, const ScriptedEvent& x) { return f < x.frame; });
    _events.insert(pos, e);
}

void HeadlessApp::ScriptTouchDown(int f, Vector2 p, int finger) {
    Add({f, ScriptedEvent::Kind::Down, p, finger, KeyCode::None});
}
void HeadlessApp::ScriptTouchMove(int f, Vector2 p, int finger) {
    Add({f, ScriptedEvent::Kind::Move, p, finger, KeyCode::None});
}
void HeadlessApp::ScriptTouchUp(int f, Vector2 p, int finger) {
    Add({f, ScriptedEvent::Kind::Up, p, finger, KeyCode::None});
}
void HeadlessApp::ScriptTap(int f, Vector2 p) {
    ScriptTouchDown(f, p);
    ScriptTouchUp(f + 1, p);
}
void HeadlessApp::ScriptKey(int f, KeyCode key) {
    Add({f, ScriptedEvent::Kind::KeyDown, {}, 0, key});
    Add({f + 1, ScriptedEvent::Kind::KeyUp, {}, 0, key});
}

void HeadlessApp::Script(const InputEvent& e) {
    using K = ScriptedEvent::Kind;
    // Indexed by the event's kind, so the order here must match that enum's.
    static constexpr K kKinds[] = {K::Down, K::Move, K::Up, K::KeyDown, K::KeyUp};
    Add({e.frame, kKinds[static_cast<int>(e.kind)], e.position, e.finger, e.key});
}

void HeadlessApp::RunFrame() {
    // 1. Input for this frame is fixed before anything runs.
    InputFeed::BeginFrame();
    while (_nextEvent < _events.size() && _events[_nextEvent].frame <= _frame) {
        const ScriptedEvent& e = _events[_nextEvent++];
        switch (e.kind) {
        case ScriptedEvent::Kind::Down:
            InputFeed::TouchDown(e.finger, e.position);
            break;
        case ScriptedEvent::Kind::Move:
            InputFeed::TouchMove(e.finger, e.position);
            break;
        case ScriptedEvent::Kind::Up:
            InputFeed::TouchUp(e.finger, e.position);
            break;
        case ScriptedEvent::Kind::KeyDown:
            InputFeed::KeyDown(e.key);
            break;
        case ScriptedEvent::Kind::KeyUp:
            InputFeed::KeyUp(e.key);
            break;
        }
    }
    // Played events go once they are most of the list: a bot scripting a move every frame
    // would otherwise grow it for the whole run.
    if (_nextEvent > 64 && _nextEvent * 2 > _events.size()) {
        // With 65 of 100 played, 130 > 100 and the 35 unplayed stay; with 65 of 200, nothing is
        // erased. The index must return to 0 to point at the first unplayed event.
        _events.erase(_events.begin(), _events.begin() + static_cast<long>(_nextEvent));
        _nextEvent = 0;
    }
    // 2-7. The engine's frame on the fixed clock.
    _engine->Frame(_options.frameSeconds);
    ++_frame;
}

void HeadlessApp::RunFrames(int count) {
    for (int i = 0; i < count && !Application::quitRequested; ++i)
        RunFrame();
}

int HeadlessApp::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int ran = 0;
    // The condition is tested before each frame, so one that already holds returns 0. A result
    // equal to maxFrames is ambiguous: the condition may have come true on the last frame or not
    // at all.
    while (ran < maxFrames && !done() && !Application::quitRequested) {
        RunFrame();
        ++ran;
    }
    return ran;
}
