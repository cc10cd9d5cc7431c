// squadrun-sim run --level N --seed S [--bot NAME] [--frames MAX] [--store DIR]
// starts the game on a fresh store at level N, presses through to the run, steers with a bot
// through scripted touches, and prints one JSON line with the outcome of the run.
#include "Commands.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "ScreenRun.h"
#include "Shell/GameTypes.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace {
struct Options {
    int level = 1;
    uint32_t seed = 1;
    std::string bot = "seeker";
    int maxFrames = 60 * 60 * 3;
    std::string store;
};

int Usage() {
    std::fprintf(stderr, "usage: squadrun-sim run --level N --seed S [--bot straight|seeker] [--frames MAX] "
                         "[--store DIR]\n");
    return 2;
}

bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

const char* ResultName(Status s) {
    switch (s) {
    case Status::Victory:
        return "Victory";
    case Status::Fail:
        return "Fail";
    default:
        return "None";
    }
}
} // namespace

int RunCommand(int argc, char** argv) {
    Options opt;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        long long n = 0;
        if (a == "--level" && ParseInt(v, 1, 100000, n))
            opt.level = static_cast<int>(n);
        else if (a == "--seed" && ParseInt(v, 0, 0xffffffffll, n))
            opt.seed = static_cast<uint32_t>(n);
        else if (a == "--frames" && ParseInt(v, 1, 100000000, n))
            opt.maxFrames = static_cast<int>(n);
        else if (a == "--bot")
            opt.bot = v;
        else if (a == "--store")
            opt.store = v;
        else
            return Usage();
    }
    std::unique_ptr<RunBot> bot = RunBot::Make(opt.bot);
    if (!bot) return Usage();

    auto wallStart = std::chrono::steady_clock::now();
    LevelRun::Seed(opt.seed);
    // A run starts on a fresh store unless told otherwise, so it depends only on its inputs.
    std::string freshStore;
    if (opt.store.empty()) {
        char pattern[] = "/tmp/squadrun-sim.XXXXXX";
        if (const char* made = mkdtemp(pattern)) freshStore = made;
        opt.store = freshStore;
    }
    HeadlessApp::Options appOptions;
    appOptions.storeDirectory = opt.store;
    auto app = std::make_unique<HeadlessApp>(appOptions);
    RegisterGameTypes();
    LevelRun run(*app);
    if (!run.Launch(opt.level)) {
        std::fprintf(stderr, "squadrun-sim: scene \"Main\" did not load\n");
        return 1;
    }
    LevelRunResult r;
    if (run.WaitReady(opt.maxFrames))
        r = PlayThroughScreens(*app, run, *bot, opt.maxFrames);
    else
        r = run.result();
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    std::printf(
        "{\"level\":%d,\"seed\":%u,\"bot\":\"%s\",\"result\":\"%s\",\"frames\":%d,\"sim_seconds\":%.3f,"
        "\"coins\":%d,\"soldiers\":%d,\"zombies_killed\":%d,\"merges\":%d,\"wall_ms\":%.1f}\n",
        opt.level, opt.seed, opt.bot.c_str(), ResultName(r.result), r.frames, r.simSeconds, r.coins,
        r.soldiersAtFinish, r.zombiesKilled, r.merges, wallMs);
    app.reset(); // quits and saves before the folder goes
    LevelRun::Unseed();
    if (!freshStore.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(freshStore, ec);
    }
    return 0;
}
