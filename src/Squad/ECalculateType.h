// The arithmetic a gate shows on its label.
#pragma once

#include <cstdint>

enum class ECalculateType : int32_t {
    Addition = 1,
    Subtraction = 2,
    Multiplication = 3,
    Division = 4,
    Sum = 5
};
