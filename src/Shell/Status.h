// Result of one run, as the level controller decides it and the screens read it.
#pragma once

#include <cstdint>

enum class Status : int32_t { None = 0, Victory = 1, Fail = 2 };
