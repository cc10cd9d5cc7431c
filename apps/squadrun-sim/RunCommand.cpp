// squadrun-sim run --level N --seed S [--bot NAME] [--frames MAX] [--store DIR] [--record FILE]
// starts the game on a fresh store at level N, presses through to the run, steers with a bot
// through scripted touches, and prints one JSON line with the outcome of the run. --record
// also writes the seed, the data fingerprints and every input event for `replay`.
// Exit status: 0 for a run played to its result, 3 when --frames cut it short, 1 when the
// level could not be prepared, the store folder is held by another process or the
// recording could not be written.
#include "Commands.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Level/RunRecording.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Input/InputRecorder.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "ScreenRun.h"
#include "Shell/GameTypes.h"
#include "SimCommon.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {
struct Options {
    int level = 1;
    uint32_t seed = 1;
    std::string bot = "seeker";
    int maxFrames = 60 * 60 * 3;
    std::string store;
    std::string record;
};

int Usage() {
    std::fprintf(
        stderr,
        "usage: squadrun-sim run --level N --seed S [--bot straight|seeker|seeker-noskill] [--frames MAX] "
        "[--store DIR] [--record FILE]\n");
    return 2;
}
} // namespace

int RunCommand(int argc, char** argv) {
    Options opt;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return Usage();
        const char* v = argv[++i];
        long long n = 0;
        if (a == "--level" && Sim::ParseInt(v, 1, 100000, n))
            opt.level = static_cast<int>(n);
        else if (a == "--seed" && Sim::ParseInt(v, 0, 0xffffffffll, n))
            opt.seed = static_cast<uint32_t>(n);
        else if (a == "--frames" && Sim::ParseInt(v, 1, 100000000, n))
            opt.maxFrames = static_cast<int>(n);
        else if (a == "--bot")
            opt.bot = v;
        else if (a == "--store")
            opt.store = v;
        else if (a == "--record")
            opt.record = v;
        else
            return Usage();
    }
    std::unique_ptr<RunBot> bot = RunBot::Make(opt.bot);
    if (!bot) return Usage();

    auto wallStart = std::chrono::steady_clock::now();
    LevelRun::Seed(LevelRun::SeedOf(opt.seed, opt.level));
    // A run starts on a fresh store unless told otherwise, so it depends only on its inputs.
    // A given store folder must be this process's alone.
    Sim::TempStore freshStore;
    if (opt.store.empty()) opt.store = freshStore.path();
    if (!opt.store.empty()) {
        PlayerPrefs::SetDirectory(opt.store);
        if (!PlayerPrefs::Store().writable()) {
            std::fprintf(stderr, "squadrun-sim: %s\n",
                         PlayerPrefs::Store().lockError().empty() ? "the store folder cannot be used"
                                                                  : PlayerPrefs::Store().lockError().c_str());
            return 1;
        }
    }
    HeadlessApp::Options appOptions;
    appOptions.storeDirectory = opt.store;
    auto app = std::make_unique<HeadlessApp>(appOptions);
    RegisterGameTypes();
    RunRecording rec;
    if (!opt.record.empty()) {
        rec.seed = opt.seed;
        rec.level = opt.level;
        rec.bot = opt.bot;
        rec.screen = appOptions.screenSize;
        rec.frameSeconds = appOptions.frameSeconds;
        rec.StampData();
        InputRecorder::Start(&rec.events);
    }
    LevelRun run(*app);
    if (!run.Launch(opt.level)) {
        std::fprintf(stderr, "squadrun-sim: scene \"Main\" did not load\n");
        return 1;
    }
    LevelRunResult r;
    const bool ready = run.WaitReady(opt.maxFrames);
    if (ready) {
        rec.readyFrame = app->frame();
        r = PlayThroughScreens(*app, run, *bot, opt.maxFrames);
    } else {
        r = run.result();
    }
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();
    std::string line = Sim::RunLine(opt.level, opt.seed, opt.bot, r);
    std::printf("%s,\"wall_ms\":%.1f}\n", line.c_str(), wallMs);
    int code = 0;
    if (!opt.record.empty()) {
        InputRecorder::Stop();
        rec.frames = app->frame();
        rec.result = line + "}";
        if (!rec.Save(opt.record)) code = 1;
    }
    app.reset(); // quits and saves
    LevelRun::Unseed();
    if (!ready) {
        std::fprintf(stderr, "squadrun-sim: level %d was not ready after %d frames\n", opt.level, r.frames);
        return 1;
    }
    if (code == 0 && r.result == Status::None) {
        std::fprintf(stderr, "squadrun-sim: --frames %d cut the run short\n", opt.maxFrames);
        return 3;
    }
    return code;
}
