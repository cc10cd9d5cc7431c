// squadrun-sim's run through the screens: Start in the menu, the start reward, the run with
// the bot (taking the offered skill at each skill zone and tapping its skill buttons), then the results
// screen's reward, all by taps on the real buttons.
#pragma once

#include "Level/LevelRun.h"

class HeadlessApp;
class RunBot;

// Plays the prepared level from the menu to the closed results screen; the coins counted
// include what the results screen paid.
LevelRunResult PlayThroughScreens(HeadlessApp& app, LevelRun& run, RunBot& bot, int maxFrames);
