// squadrun-sim layout --size WxH [--panel NAME] [--level N] [--insets L,B,R,T]
// starts the game on a fresh store on a screen of WxH pixels (unsafe margins in pixels per
// edge), opens each panel in turn, or only NAME, as a player first sees it, and prints one JSON
// line per visible widget: panel, page, path below the view root, rect [x, y, w, h] in pixels
// (origin top-left), interactable and text_fits (null without text). The level (2 unless told)
// is the one stored at launch; from level 2 on the menu shows its upgrade cards.
#include "Commands.h"
#include "Level/LevelRun.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Input/Input.h"
#include "Shell/GameTypes.h"
#include "UI/LayoutDump.h"
#include "UI/UIManager.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {
int Usage() {
    std::fprintf(stderr,
                 "usage: squadrun-sim layout --size WxH [--panel NAME] [--level N] [--insets L,B,R,T]\n");
    return 2;
}
} // namespace

int LayoutCommand(int argc, char** argv) {
    int width = 0, height = 0, level = 2;
    ScreenInsets insets;
    std::string only;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        std::string v = argv[++i];
        int used = 0;
        if (a == "--size") {
            if (std::sscanf(v.c_str(), "%dx%d%n", &width, &height, &used) != 2 ||
                used != static_cast<int>(v.size()) || width < 64 || height < 64 || width > 8192 ||
                height > 8192)
                return Usage();
        } else if (a == "--panel") {
            only = v;
        } else if (a == "--level") {
            char* end = nullptr;
            long n = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || n < 1 || n > 100000) return Usage();
            level = static_cast<int>(n);
        } else if (a == "--insets") {
            if (std::sscanf(v.c_str(), "%f,%f,%f,%f%n", &insets.left, &insets.bottom, &insets.right,
                            &insets.top, &used) != 4 ||
                used != static_cast<int>(v.size()))
                return Usage();
        } else {
            return Usage();
        }
    }
    if (width == 0) return Usage();

    char pattern[] = "/tmp/squadrun-layout.XXXXXX";
    const char* store = mkdtemp(pattern);
    if (!store) {
        std::fprintf(stderr, "squadrun-sim: cannot make a scratch store\n");
        return 1;
    }
    int code = 0;
    {
        HeadlessApp::Options options;
        options.storeDirectory = store;
        options.screenSize = {static_cast<float>(width), static_cast<float>(height)};
        auto app = std::make_unique<HeadlessApp>(options);
        InputFeed::SetSafeInsets(insets);
        RegisterGameTypes();
        LevelRun run(*app);
        UIManager& ui = UIManager::Instance();
        auto atMenu = [&] { return ui.IsTheUIShowing("MenuUI") && !ui.IsTheUIShowing("LoadingUI"); };
        if (!run.Launch(level) || (app->RunUntil(atMenu, 60 * 30), !atMenu())) {
            std::fprintf(stderr, "squadrun-sim: the game did not reach its menu\n");
            code = 1;
        }
        std::vector<WidgetLayout> widgets;
        std::string error;
        if (code == 0 && !LayoutDump::Walk(*app, only, widgets, error)) {
            std::fprintf(stderr, "squadrun-sim: %s\n", error.c_str());
            code = 2;
        }
        for (const WidgetLayout& w : widgets)
            std::printf("%s\n", LayoutDump::ToJson(w).c_str());
        app->Quit();
    }
    std::error_code ec;
    std::filesystem::remove_all(store, ec);
    return code;
}
