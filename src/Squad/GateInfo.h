// One gate's operation and operand, set per gate in the segment templates.
#pragma once

#include "Squad/ECalculateType.h"

#include <string>

class GateInfo {
public:
    static constexpr bool kRecordType = true;

    ECalculateType CalculateType = ECalculateType::Addition;
    int Number = 0;

    // "CalculateType:Addition Number:5"
    [[nodiscard]] std::string ToString() const;
    // "+", "-", "x", "÷", or empty for Sum and unknown values.
    [[nodiscard]] static const char* Sign(ECalculateType type);
};
