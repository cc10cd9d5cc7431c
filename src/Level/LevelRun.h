// One whole level played headless: seeds every generator from one number, starts the game
// at a stored level, presses through to the run, lets a bot steer and counts what happened.
// Shared by squadrun-sim, the scenario tests and the run benchmarks.
#pragma once

#include "Platform/Core/Ref.h"
#include "Shell/Status.h"

#include <cstdint>
#include <vector>

class HeadlessApp;
class RoleUnit;
class RunBot;
class Zombie;

struct LevelRunResult {
    Status result = Status::None;
    int frames = 0;
    double simSeconds = 0;
    int coins = 0;
    int soldiersAtFinish = 0; // the squad alive now while the finish is not reached yet
    int zombiesKilled = 0;
    int merges = 0;
    int skillsUsed = 0;
    int resultFrame = -1; // frames of the run when its result came (-1: none yet)
};

class LevelRun {
public:
    // Seeds the shared generator, the game's generator and the "secure" byte source, so the
    // same seed draws the same difficulty, segments and hordes. Restore with Unseed.
    static void Seed(uint32_t seed);
    static void Unseed();
    // The seed a run of `level` starts its generators from: the seed itself on level 1, the
    // level mixed in on the others, so two levels never draw the same road for one seed.
    [[nodiscard]] static uint32_t SeedOf(uint32_t seed, int level);

    explicit LevelRun(HeadlessApp& app) : _app(app) {}

    // Stores `level` as the current level and loads the start-up scene "Main".
    bool Launch(int level);
    // Runs frames until the level is prepared (road, first soldier); false after maxFrames.
    bool WaitReady(int maxFrames);
    // Starts the run as the start-reward panel would on closing.
    void Start();
    // One frame of the run with `bot` steering; counts kills, merges and the squad at the finish.
    void Frame(RunBot& bot);
    // One frame with nobody steering (a replay feeds the recorded input instead).
    void Frame();
    // Start, then frames until the result panel is due (or maxFrames in all).
    LevelRunResult Play(RunBot& bot, int maxFrames);

    [[nodiscard]] const LevelRunResult& result() const { return _result; }

    // Updates the counters from the scene as it is now (Frame does it after every frame).
    void Observe();

private:
    void AfterFrame(RunBot* bot);

    HeadlessApp& _app;
    LevelRunResult _result;
    int _coinsBefore = 0;
    int _resultFrame = -1;
    size_t _skillsHeld = 0;
    bool _finishSeen = false;
    std::vector<Ref<Zombie>> _zombies; // zombies seen alive and not yet counted as killed
    // Each soldier seen with its last number; a survivor's doubling is one merge.
    std::vector<Ref<RoleUnit>> _soldiers;
    std::vector<int> _numbers;
};
