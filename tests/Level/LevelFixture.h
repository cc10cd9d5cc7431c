// A headless game for level-flow unit tests: the real Resources/, a store in a temporary
// folder, every game type registered, and frames that also step the game scheduler.
#pragma once

#include "Support/GameFixture.h"

using LevelFixture = HeadlessGameFixture;
