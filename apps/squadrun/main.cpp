// squadrun: the windowed game. Options: --frames N, --screenshot FILE.png, --tap X,Y@FRAME,
// --scene NAME, --store DIR, --size WxH (the window's pixels), --show PANEL (repeatable: shown
// over the menu once start-up has settled). With --frames or --screenshot it prints the frames it
// drew and the last frame's draw stats as JSON.
#include "Platform/App/Headless/EngineTypes.h"
#include "Platform/App/Sdl/SdlApp.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/DesktopHost.h"
#include "Platform/Host/HostSdk.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Shell/GameTypes.h"
#include "ShowPanels.h"
#include "TestScenes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

int Usage(const char* why) {
    std::fprintf(stderr,
                 "squadrun: %s\nusage: squadrun [--frames N] [--screenshot FILE.png] [--tap X,Y@FRAME]... "
                 "[--scene NAME] [--store DIR] [--size WxH] [--show PANEL]...\n",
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

} // namespace

int main(int argc, char** argv) {
    SdlApp::Options options;
    std::string scene;
    std::vector<std::string> show;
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
        } else if (arg == "--scene") {
            scene = value;
        } else if (arg == "--store") {
            options.storeDirectory = value;
        } else if (arg == "--show") {
            show.push_back(value);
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
    SdlApp app(options);
    if (!app.Open()) return 1;
    // No --scene: the game itself, from its start-up scene.
    int code = app.Run([&] {
        if (scene.empty()) {
            SceneManager::LoadScene("Main");
            if (!show.empty()) ShowPanelsAt(20, show);
        } else
            BuildTestScene(scene);
    });
    if (!options.screenshot.empty() || options.frames >= 0) {
        RenderStats s = app.lastStats();
        std::printf("{\"frames\":%d,\"draw_calls\":%d,\"triangles\":%d}\n", app.framesDrawn(), s.draw_calls,
                    s.triangles);
    }
    return code;
}
