// PrefsFloat: read once, written through.
#include "Player/PrefsFloat.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/NumericFormat.h"

PrefsFloat::PrefsFloat(std::string_view prefsKey, float defaultValue) : PrefsValue(prefsKey, defaultValue) {
    if (prefsKey.empty()) {
        Log::Error("[Player] prefsKey must not be null or empty");
        Unbind();
        return;
    }
    _value = PlayerPrefs::GetFloat(prefsKey, defaultValue);
}

std::string PrefsFloat::ToString() const {
    return NumericFormat::ShortestFloat(GetValue());
}

std::string PrefsFloat::ToString(std::string_view format) const {
    if (auto text = NumericFormat::Float(GetValue(), format)) return *text;
    Log::Errorf("[Player] unknown number format \"%.*s\" for \"%s\"", static_cast<int>(format.size()),
                format.data(), _prefsKey.c_str());
    return ToString();
}

void PrefsFloat::SetValue(float value) {
    _value = value;
    if (IsBound()) PlayerPrefs::SetFloat(_prefsKey, value);
}

void PrefsFloat::ChangeValue(float delta) {
    SetValue(GetValue() + delta);
}

PrefsFloat& PrefsFloat::Increment(PrefsFloat& input, int value) {
    input.SetValue(input.GetValue() + static_cast<float>(value));
    return input;
}

float operator+(const PrefsFloat& a, int b) {
    return a.GetValue() + static_cast<float>(b);
}

float operator-(const PrefsFloat& a, int b) {
    return a.GetValue() - static_cast<float>(b);
}
