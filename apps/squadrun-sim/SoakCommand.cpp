// squadrun-sim soak N [--seed S] [--bot NAME]
// Plays N levels one after another in one process through the real screens (a won level goes
// on to the next, a lost one is played again), on a store in memory, and prints one JSON line
// with the live heap and the resident size after the 100th and the last level, so a leak per
// level shows as growth between the two. Exit status 1 when a level was never ready.
#include "Commands.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "ScreenRun.h"
#include "Shell/GameTypes.h"
#include "SimCommon.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <cstdio>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
int Usage() {
    std::fprintf(stderr, "usage: squadrun-sim soak N [--seed S] [--bot straight|seeker]\n");
    return 2;
}

bool ReadyAtMenu() {
    LevelGenerator* g = LevelGenerator::Instance();
    LevelController* lc = LevelController::Instance();
    UIManager& ui = UIManager::Instance();
    return g && g->isBuilt() && lc && lc->RoleNumber() > 0 && ui.IsTheUIShowing("MenuUI") &&
           !ui.IsTheUIShowing("LoadingUI");
}

struct Memory {
    long long heap = 0; // bytes malloc has handed out and not had back
    long long rss = 0;  // resident bytes
};
Memory Measure() {
    Memory m;
    m.heap = static_cast<long long>(::mallinfo2().uordblks);
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    m.rss = resident * ::sysconf(_SC_PAGESIZE);
    return m;
}
} // namespace

int SoakCommand(int argc, char** argv) {
    if (argc < 3) return Usage();
    long long levels = 0, seed = 1;
    if (!Sim::ParseInt(argv[2], 1, 1000000, levels)) return Usage();
    std::string botName = "seeker";
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seed" && Sim::ParseInt(argv[i + 1], 0, 0xffffffffll, seed)) continue;
        if (a == "--bot") {
            botName = argv[i + 1];
            continue;
        }
        return Usage();
    }
    if (argc % 2 == 0) return Usage();
    std::unique_ptr<RunBot> bot = RunBot::Make(botName);
    if (!bot) return Usage();

    LevelRun::Seed(static_cast<uint32_t>(seed));
    Sim::TempStore store;
    HeadlessApp::Options options;
    options.storeDirectory = store.path();
    auto app = std::make_unique<HeadlessApp>(options);
    RegisterGameTypes();
    {
        LevelRun boot(*app);
        if (!boot.Launch(1)) {
            std::fprintf(stderr, "squadrun-sim: scene \"Main\" did not load\n");
            return 1;
        }
    }
    Memory at100, atEnd;
    int wins = 0;
    for (long long n = 1; n <= levels; ++n) {
        app->RunUntil(ReadyAtMenu, 60 * 60);
        ScreenFlow(*app).DismissDaily();
        if (!ReadyAtMenu()) {
            std::fprintf(stderr, "squadrun-sim: level %lld of the soak was not ready\n", n);
            return 1;
        }
        LevelRun run(*app);
        const LevelRunResult r = PlayThroughScreens(*app, run, *bot, 60 * 60 * 4);
        wins += r.result == Status::Victory;
        if (n == 100) at100 = Measure();
        if (n == levels) atEnd = Measure();
    }
    std::printf("{\"levels\":%lld,\"wins\":%d,\"heap_at_100\":%lld,\"rss_at_100\":%lld,\"heap_at_end\":%lld,"
                "\"rss_at_end\":%lld,\"heap_growth\":%lld}\n",
                levels, wins, at100.heap, at100.rss, atEnd.heap, atEnd.rss,
                levels >= 100 ? atEnd.heap - at100.heap : 0);
    app.reset();
    LevelRun::Unseed();
    return 0;
}
