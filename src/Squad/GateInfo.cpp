// Gate operation text.
#include "Squad/GateInfo.h"

namespace {
const char* TypeName(ECalculateType t) {
    switch (t) {
    case ECalculateType::Addition:
        return "Addition";
    case ECalculateType::Subtraction:
        return "Subtraction";
    case ECalculateType::Multiplication:
        return "Multiplication";
    case ECalculateType::Division:
        return "Division";
    case ECalculateType::Sum:
        return "Sum";
    }
    // Reached only by a number outside the enum; the null tells ToString to print the raw value
    // instead.
    return nullptr;
}
} // namespace

const char* GateInfo::Sign(ECalculateType type) {
    switch (type) {
    case ECalculateType::Addition:
        return "+";
    case ECalculateType::Subtraction:
        return "-";
    case ECalculateType::Multiplication:
        return "x";
    case ECalculateType::Division:
        return "÷";
    // Sum has no sign, so a gate with Sum and 12 is labelled just "12".
    default:
        return "";
    }
}

std::string GateInfo::ToString() const {
    const char* name = TypeName(CalculateType);
    // An unknown value stays readable: type 9 with number 5 gives "CalculateType:9 Number:5".
    std::string typeText = name ? name : std::to_string(static_cast<int>(CalculateType));
    return "CalculateType:" + typeText + " Number:" + std::to_string(Number);
}
