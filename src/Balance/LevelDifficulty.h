// Difficulty of a level's road segments.
#pragma once

#include <cstdint>

enum class LevelDifficulty : int32_t { Normal = 0, Medium = 1, Higher = 2 };
