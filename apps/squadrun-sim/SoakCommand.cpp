// squadrun-sim soak N [--seed S] [--bot NAME] [--trace K]
// Plays N levels one after another in one process through the real screens (a won level goes
// on to the next, a lost one is played again), on a store in memory, and prints one JSON line
// with the live heap and the resident size after the 100th and the last level, so a leak per
// level shows as growth between the two. Both are measured with the same level in place (see
// MeasureAtReference), beside what Bullet's free lists hold and the objects alive, so a pool
// that grew is told apart from a leak. --trace K prints the same every K levels on stderr.
// Exit status 1 when a level was never ready.
#include "Commands.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Engine.h"
#include "Platform/Physics/BulletMemory.h"
#include "ScreenRun.h"
#include "Shell/GameTypes.h"
#include "SimCommon.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {
int Usage() {
    std::fprintf(stderr, "usage: squadrun-sim soak N [--seed S] [--bot straight|seeker] [--trace K]\n");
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
    long long heap = 0;       // bytes malloc has handed out and not had back
    long long rss = 0;        // resident bytes
    long long bulletFree = 0; // of the heap: blocks Bullet gave back, kept for reuse
    long long objects = 0;    // game objects alive, parked pool instances among them
};
Memory Measure() {
    Memory m;
    // Blocks from the heap's arena and those mapped on their own: which of the two a large
    // block comes from changes as the process runs (malloc raises its mapping threshold).
    const struct mallinfo2 info = ::mallinfo2();
    m.heap = static_cast<long long>(info.uordblks + info.hblkhd);
    m.bulletFree = static_cast<long long>(BulletMemory::FreeBytes());
    m.objects = Engine::Current().objectCount();
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    m.rss = resident * ::sysconf(_SC_PAGESIZE);
    return m;
}
// The memory with the same level in place each time: level 1 of the soak's seed, at its menu.
// What the played level holds (a late level is bigger than an early one) is then left out; the
// soak then goes on with the level it was at.
Memory MeasureAtReference(HeadlessApp& app, uint32_t seed) {
    LevelManager& levels = LevelManager::Instance();
    const int level = levels.LevelID.GetValue();
    // The way a lost level is loaded again, so nothing but the level changes.
    LevelRun::Seed(seed);
    levels.LevelID.SetValue(1);
    levels.ReStartGame();
    app.RunFrames(1);
    app.RunUntil(ReadyAtMenu, 60 * 60);
    ScreenFlow(app).DismissDaily();
    app.RunFrames(30);
    const Memory m = Measure();
    levels.LevelID.SetValue(level);
    levels.ReStartGame();
    app.RunFrames(1);
    return m;
}
} // namespace

int SoakCommand(int argc, char** argv) {
    if (argc < 3) return Usage();
    // malloc's per-thread caches hold freed blocks that it still counts as in use, a different
    // few dozen KB at each measure: the soak runs again without them, so the heap it reads is
    // what the game holds.
    if (!std::getenv("SR_SOAK_NO_TCACHE")) {
        const char* tunables = std::getenv("GLIBC_TUNABLES");
        std::string value = tunables && *tunables ? std::string(tunables) + ":" : std::string();
        value += "glibc.malloc.tcache_count=0";
        ::setenv("GLIBC_TUNABLES", value.c_str(), 1);
        ::setenv("SR_SOAK_NO_TCACHE", "1", 1);
        ::execv("/proc/self/exe", argv);
        std::fprintf(stderr, "squadrun-sim: soak goes on with malloc's caches (could not restart itself)\n");
    }
    long long levels = 0, seed = 1, trace = 0;
    if (!Sim::ParseInt(argv[2], 1, 1000000, levels)) return Usage();
    std::string botName = "seeker";
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seed" && Sim::ParseInt(argv[i + 1], 0, 0xffffffffll, seed)) continue;
        if (a == "--trace" && Sim::ParseInt(argv[i + 1], 1, 1000000, trace)) continue;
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
        const bool checkpoint = n == 100 || n == levels || (trace && n % trace == 0);
        if (!checkpoint) continue;
        app->RunUntil(ReadyAtMenu, 60 * 60);
        ScreenFlow(*app).DismissDaily();
        const Memory m = MeasureAtReference(*app, static_cast<uint32_t>(seed));
        if (trace && n % trace == 0)
            std::fprintf(
                stderr,
                "soak: after %lld levels (at level %d): heap %lld rss %lld bullet_free %lld objects %lld\n",
                n, LevelManager::Instance().LevelID.GetValue(), m.heap, m.rss, m.bulletFree, m.objects);
        if (n == 100) at100 = m;
        if (n == levels) atEnd = m;
    }
    std::printf(
        "{\"levels\":%lld,\"wins\":%d,\"heap_at_100\":%lld,\"rss_at_100\":%lld,\"bullet_free_at_100\":%lld,"
        "\"objects_at_100\":%lld,\"heap_at_end\":%lld,\"rss_at_end\":%lld,\"bullet_free_at_end\":%lld,"
        "\"objects_at_end\":%lld,\"heap_growth\":%lld,\"rss_growth\":%lld}\n",
        levels, wins, at100.heap, at100.rss, at100.bulletFree, at100.objects, atEnd.heap, atEnd.rss,
        atEnd.bulletFree, atEnd.objects, levels >= 100 ? atEnd.heap - at100.heap : 0,
        levels >= 100 ? atEnd.rss - at100.rss : 0);
    app.reset();
    LevelRun::Unseed();
    return 0;
}
