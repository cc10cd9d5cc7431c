// PrefsInt: read once, written through. Sums wrap around like 32-bit hardware instead of
// overflowing into undefined behaviour.
#include "Player/PrefsInt.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/NumericFormat.h"

#include <cstdint>

namespace {
int WrappingAdd(int a, int b) {
    // Unsigned sums wrap by definition where signed ones are undefined: 2147483647 + 1 becomes
    // 2147483648 unsigned, which reads back as -2147483648.
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
} // namespace

PrefsInt::PrefsInt(std::string_view prefsKey, int defaultValue) : PrefsValue(prefsKey, defaultValue) {
    if (KeyAccepted(prefsKey)) _value = PlayerPrefs::GetInt(prefsKey, defaultValue);
}

std::string PrefsInt::ToString() const {
    return std::to_string(GetValue());
}

std::string PrefsInt::ToString(std::string_view format) const {
    return FormattedOr(NumericFormat::Integer(GetValue(), format), format);
}

void PrefsInt::SetValue(int value) {
    _value = value;
    if (IsBound()) PlayerPrefs::SetInt(_prefsKey, value);
}

void PrefsInt::ChangeValue(int delta) {
    SetValue(WrappingAdd(GetValue(), delta));
}

PrefsInt& PrefsInt::Increment(PrefsInt& input, int value) {
    // Going through SetValue() keeps the cache and the store in step.
    input.SetValue(WrappingAdd(input.GetValue(), value));
    return input;
}

int operator+(const PrefsInt& a, int b) {
    return WrappingAdd(a.GetValue(), b);
}

int operator-(const PrefsInt& a, int b) {
    // Subtracted directly rather than through WrappingAdd(a, -b), because negating b = -2147483648
    // would itself overflow.
    return static_cast<int>(static_cast<uint32_t>(a.GetValue()) - static_cast<uint32_t>(b));
}
