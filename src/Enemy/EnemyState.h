// What a zombie is doing. Only a zombie in Searching walks and takes damage.
#pragma once

#include <cstdint>

enum class EnemyState : int32_t { None = 0, Idle = 1, Searching = 2, Die = 3 };
