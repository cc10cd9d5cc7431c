// squadrun-sim replay FILE: plays a recording back headless (same seed, level, clock and
// input on the same frames) and prints the result line it reproduces; exit 1 when it differs
// from the recorded one, 2 when the recording was made on other data.
#include "Commands.h"
#include "Level/LevelRun.h"
#include "Level/RunRecording.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Time.h"
#include "Player/PlayerData.h"
#include "Shell/GameTypes.h"
#include "SimCommon.h"
#include "UI/UIManager.h"

#include <cstdio>
#include <memory>
#include <string>

int ReplayCommand(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: squadrun-sim replay FILE\n");
        return 2;
    }
    RunRecording rec;
    std::string error;
    if (!rec.Load(argv[2], error)) {
        std::fprintf(stderr, "squadrun-sim: %s\n", error.c_str());
        return 2;
    }
    LevelRun::Seed(LevelRun::SeedOf(rec.seed, rec.level));
    Sim::TempStore store;
    HeadlessApp::Options appOptions;
    appOptions.storeDirectory = store.path();
    appOptions.frameSeconds = rec.frameSeconds;
    appOptions.screenSize = rec.screen;
    auto app = std::make_unique<HeadlessApp>(appOptions);
    RegisterGameTypes();
    if (std::string why = rec.Refusal(); !why.empty()) {
        std::fprintf(stderr, "squadrun-sim: refusing %s: %s\n", argv[2], why.c_str());
        app.reset();
        LevelRun::Unseed();
        return 2;
    }
    for (const InputEvent& e : rec.events)
        app->Script(e);
    LevelRun run(*app);
    if (!run.Launch(rec.level)) {
        std::fprintf(stderr, "squadrun-sim: scene \"Main\" did not load\n");
        return 1;
    }
    // The same phases as the recorded run: loading, then the run watched until the results
    // screen opens, then the screens to the end of the recording.
    app->RunFrames(rec.readyFrame);
    const int coinsBefore = PlayerData::Instance().Gold;
    while (app->frame() < rec.frames && !UIManager::Instance().IsTheUIShowing("GameOverUI"))
        run.Frame();
    app->RunFrames(rec.frames - app->frame());
    LevelRunResult r = run.result();
    r.frames = app->frame();
    r.coins = PlayerData::Instance().Gold - coinsBefore;
    r.simSeconds = Time::time;
    std::string line = Sim::RunLine(rec.level, rec.seed, rec.bot, r) + "}";
    std::printf("%s\n", line.c_str());
    app.reset();
    LevelRun::Unseed();
    if (rec.result.empty()) return 0; // recorded in the window: nothing to compare with
    if (line != rec.result) {
        std::fprintf(stderr,
                     "squadrun-sim: the replay differs from the recording:\n  recorded %s\n  replayed %s\n",
                     rec.result.c_str(), line.c_str());
        return 1;
    }
    return 0;
}
