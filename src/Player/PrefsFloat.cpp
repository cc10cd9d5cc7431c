// PrefsFloat: read once, written through.
#include "Player/PrefsFloat.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/NumericFormat.h"

PrefsFloat::PrefsFloat(std::string_view prefsKey, float defaultValue) : PrefsValue(prefsKey, defaultValue) {
    // The base constructor has already bound the wrapper; KeyAccepted() unbinds it again for an
    // empty key, and the store is then not read.
    if (KeyAccepted(prefsKey)) _value = PlayerPrefs::GetFloat(prefsKey, defaultValue);
}

std::string PrefsFloat::ToString() const {
    return NumericFormat::ShortestFloat(GetValue());
}

std::string PrefsFloat::ToString(std::string_view format) const {
    return FormattedOr(NumericFormat::Float(GetValue(), format), format);
}

void PrefsFloat::SetValue(float value) {
    _value = value;
    if (IsBound()) PlayerPrefs::SetFloat(_prefsKey, value);
}

void PrefsFloat::ChangeValue(float delta) {
    SetValue(GetValue() + delta);
}

PrefsFloat& PrefsFloat::Increment(PrefsFloat& input, int value) {
    // The step is added as a float, so a whole number beyond 16777216 (2^24) may be rounded before
    // the sum is stored.
    input.SetValue(input.GetValue() + static_cast<float>(value));
    return input;
}

float operator+(const PrefsFloat& a, int b) {
    return a.GetValue() + static_cast<float>(b);
}

float operator-(const PrefsFloat& a, int b) {
    return a.GetValue() - static_cast<float>(b);
}
