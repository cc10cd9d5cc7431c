// squadrun: the windowed game. Options: --frames N, --screenshot FILE.png, --tap X,Y@FRAME,
// --scene NAME, --store DIR, --size WxH (the window's pixels). With --frames or --screenshot it
// prints the frames it drew and the last frame's draw stats as JSON. Also --drag X,Y-X,Y@FRAME-FRAME,
// --seed S, --fixed-dt SECONDS, --level N, --record FILE, --replay FILE, --resources DIR (a folder
// searched before the game's own resources). F5 or a change under data/tables/ or
// Resources/Config/ reloads the tables and the balance. --panel NAME [--page N] opens one panel as
// a player first sees it, for screenshots (on a 1/60 s step unless --fixed-dt says otherwise);
// --ui-dump FILE writes the last frame's UI draw list.
#include "HotReload.h"
#include "Level/LevelRun.h"
#include "Level/RunRecording.h"
#include "Platform/App/Headless/DefaultRoots.h"
#include "Platform/App/Headless/EngineTypes.h"
#include "Platform/App/Sdl/SdlApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/DesktopHost.h"
#include "Platform/Host/HostSdk.h"
#include "Platform/Input/InputRecorder.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Shell/GameTypes.h"
#include "TestScenes.h"
#include "UI/PanelPreview.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "squadrun: %s\nusage: squadrun [--frames N] [--screenshot FILE.png] [--tap X,Y@FRAME]... "
                 "[--drag X,Y-X,Y@FRAME-FRAME]... [--scene NAME] [--store DIR] [--size WxH] "
                 "[--seed S] [--fixed-dt SECONDS] [--level N] [--record FILE] [--replay FILE] [--resources "
                 "DIR] [--ui-dump "
                 "FILE] [--panel NAME [--page "
                 "N]]\n",
                 why);
    return 2;
}

bool ParseInt(const std::string& text, int& out) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < 0 || v > 1'000'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseTap(const std::string& text, SdlApp::Tap& tap) {
    float x = 0, y = 0;
    int frame = 0, used = 0;
    if (std::sscanf(text.c_str(), "%f,%f@%d%n", &x, &y, &frame, &used) != 3 ||
        used != static_cast<int>(text.size()) || frame < 0)
        return false;
    tap = {{x, y}, frame};
    return true;
}

bool ParseDrag(const std::string& text, SdlApp::Drag& drag) {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int f0 = 0, f1 = 0, used = 0;
    if (std::sscanf(text.c_str(), "%f,%f-%f,%f@%d-%d%n", &x0, &y0, &x1, &y1, &f0, &f1, &used) != 6 ||
        used != static_cast<int>(text.size()) || f0 < 0 || f1 <= f0)
        return false;
    drag = {{x0, y0}, {x1, y1}, f0, f1};
    return true;
}

// A throw-away store for recordings and replays, so they start where a new player does.
std::string FreshStore() {
    char pattern[] = "/tmp/squadrun-window.XXXXXX";
    const char* made = mkdtemp(pattern);
    return made ? made : "";
}

} // namespace

int main(int argc, char** argv) {
    SdlApp::Options options;
    std::string scene, recordFile, replayFile;
    long long seed = -1;
    int level = 0;
    std::string panel;
    int page = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (i + 1 >= argc) return Usage("every option takes a value");
        std::string value = argv[++i];
        if (arg == "--frames") {
            if (!ParseInt(value, options.frames)) return Usage("--frames wants a whole number");
        } else if (arg == "--screenshot") {
            options.screenshot = value;
        } else if (arg == "--tap") {
            SdlApp::Tap tap;
            if (!ParseTap(value, tap)) return Usage("--tap wants X,Y@FRAME");
            options.taps.push_back(tap);
        } else if (arg == "--drag") {
            SdlApp::Drag drag;
            if (!ParseDrag(value, drag)) return Usage("--drag wants X,Y-X,Y@FRAME-FRAME");
            options.drags.push_back(drag);
        } else if (arg == "--seed") {
            char* end = nullptr;
            seed = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end || seed < 0 || seed > 0xffffffffll)
                return Usage("--seed wants 0..4294967295");
        } else if (arg == "--fixed-dt") {
            char* end = nullptr;
            options.fixedDt = std::strtof(value.c_str(), &end);
            if (value.empty() || *end || !(options.fixedDt > 0 && options.fixedDt <= 1))
                return Usage("--fixed-dt wants seconds in (0, 1]");
        } else if (arg == "--level") {
            if (!ParseInt(value, level) || level < 1) return Usage("--level wants a level number");
        } else if (arg == "--record") {
            recordFile = value;
        } else if (arg == "--replay") {
            replayFile = value;
        } else if (arg == "--scene") {
            scene = value;
        } else if (arg == "--store") {
            options.storeDirectory = value;
        } else if (arg == "--resources") {
            // Looked in before the game's own: a changed or broken asset tried in the window.
            if (options.resourceRoots.empty()) options.resourceRoots = DefaultResourceRoots();
            options.resourceRoots.insert(options.resourceRoots.begin(), value);
        } else if (arg == "--ui-dump") {
            options.uiDump = value;
        } else if (arg == "--panel") {
            panel = value;
        } else if (arg == "--page") {
            if (!ParseInt(value, page)) return Usage("--page wants a whole number");
        } else if (arg == "--size") {
            int used = 0;
            if (std::sscanf(value.c_str(), "%dx%d%n", &options.width, &options.height, &used) != 2 ||
                used != static_cast<int>(value.size()) || options.width < 64 || options.height < 64 ||
                options.width > 8192 || options.height > 8192)
                return Usage("--size wants WxH, each 64..8192");
        } else {
            return Usage("unknown option");
        }
    }
    // A screenshot needs a last frame.
    if (!options.screenshot.empty() && options.frames < 0) options.frames = 30;
    // A frame-limited run goes flat out, so on the real clock a fast machine would shoot a panel
    // before its tweens and timers have played; a fixed step shoots the same moment everywhere.
    if (!panel.empty() && options.frames >= 0 && options.fixedDt <= 0) options.fixedDt = 1.0f / 60.0f;

    RunRecording replay, record;
    if (!replayFile.empty()) {
        std::string error;
        if (!replay.Load(replayFile, error)) {
            std::fprintf(stderr, "squadrun: %s\n", error.c_str());
            return 2;
        }
        // The recording's seed, level and clock; its input in place of the mouse.
        seed = replay.seed;
        level = replay.level;
        options.fixedDt = replay.frameSeconds;
        options.replay = replay.events;
        options.replayScreen = replay.screen;
        if (!options.screenshot.empty() && options.frames == 30) options.frames = replay.frames;
    }
    if (!recordFile.empty()) {
        if (seed < 0) seed = std::random_device{}();
        if (level == 0) level = 1;                                // from a known level on a fresh store
        if (options.fixedDt <= 0) options.fixedDt = 1.0f / 60.0f; // a recording replays on a fixed step
    }
    std::string freshStore;
    if ((!replayFile.empty() || !recordFile.empty()) && options.storeDirectory.empty())
        options.storeDirectory = freshStore = FreshStore();
    if (seed >= 0) LevelRun::Seed(LevelRun::SeedOf(static_cast<uint32_t>(seed), level));

    RegisterEngineTypes();
    RegisterGameTypes();
    HostSdk::Install(std::make_unique<DesktopHost>());
    // One game per store: a second one would silently lose its progress to the first.
    const std::string storeDirectory =
        options.storeDirectory.empty() ? KeyValueStore::DefaultDirectory() : options.storeDirectory;
    PlayerPrefs::SetDirectory(storeDirectory);
    if (!storeDirectory.empty() && !PlayerPrefs::Store().writable()) {
        std::fprintf(stderr, "squadrun: %s\n",
                     PlayerPrefs::Store().lockError().empty() ? "the store folder cannot be used"
                                                              : PlayerPrefs::Store().lockError().c_str());
        return 1;
    }
    HotReload reload;
    options.onReloadKey = [&] { reload.Reload("F5"); };
    options.everyFrame = [&] { reload.Poll(); };
    SdlApp app(options);
    if (!app.Open()) return 1;
    if (!replayFile.empty()) {
        if (std::string why = replay.Refusal(); !why.empty()) {
            std::fprintf(stderr, "squadrun: refusing %s: %s\n", replayFile.c_str(), why.c_str());
            return 2;
        }
        if (replay.build != RunRecording::BuildId())
            Log::Warningf("[App] %s was recorded by build %s; this is %s", replayFile.c_str(),
                          replay.build.c_str(), RunRecording::BuildId());
    }
    // No --scene: the game itself, from its start-up scene.
    int code = app.Run([&] {
        if (level > 0) {
            PlayerPrefs::SetInt("LevelID1", level);
            PlayerPrefs::SetInt("key_SceneLevel", level);
        }
        reload.Start();
        if (!recordFile.empty()) {
            record.seed = static_cast<uint32_t>(seed);
            record.level = level;
            record.frameSeconds = options.fixedDt;
            record.StampData();
            InputRecorder::Start(&record.events);
        }
        if (scene.empty()) {
            SceneManager::LoadScene("Main");
            if (!panel.empty()) {
                GameObject* go = GameObject::Create("PanelPreview");
                Object::DontDestroyOnLoad(go);
                auto* driver = go->AddComponent<PanelPreviewDriver>();
                driver->panel = panel;
                driver->page = page;
            }
        } else
            BuildTestScene(scene);
    });
    if (!recordFile.empty()) {
        InputRecorder::Stop();
        record.frames = app.framesDrawn();
        record.screen = Input::screenSize();
        if (!record.Save(recordFile)) code = 1;
    }
    if (seed >= 0) LevelRun::Unseed();
    if (!freshStore.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(freshStore, ec);
    }
    if (!options.screenshot.empty() || options.frames >= 0) {
        RenderStats s = app.lastStats();
        std::printf("{\"frames\":%d,\"draw_calls\":%d,\"triangles\":%d}\n", app.framesDrawn(), s.draw_calls,
                    s.triangles);
    }
    return code;
}
