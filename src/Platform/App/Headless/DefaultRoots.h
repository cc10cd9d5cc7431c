// Where the programs look for Resources/ when not told: the build's generated assets
// (tables) first, then the source tree's. Both paths are fixed when the build is configured.
#pragma once

#include <string>
#include <vector>

[[nodiscard]] std::vector<std::string> DefaultResourceRoots();
