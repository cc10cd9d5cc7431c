// Scenes the windowed app can build in code (--scene): a small demo road, and the worst case
// of a run (40 soldiers, 400 bullets, 200 zombies, 20 columns, their labels) for the
// draw-call budget. Stand-ins until the game's own start-up is wired in.
#pragma once

#include <string_view>

// Builds the named scene in the active scene; false (logged) for an unknown name.
bool BuildTestScene(std::string_view name);
