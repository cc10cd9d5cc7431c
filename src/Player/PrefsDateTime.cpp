// PrefsDateTime: the general text form in the store, parsed back once at construction.
#include "Player/PrefsDateTime.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"

PrefsDateTime::PrefsDateTime(std::string_view prefsKey, DateTime defaultValue)
    : PrefsValue(prefsKey, defaultValue) {
    LoadValue(prefsKey, defaultValue);
}

void PrefsDateTime::LoadValue(std::string_view prefsKey, DateTime defaultValue) {
    // Set first, so an absent key and text that fails to parse both end with the default; neither
    // path writes the store.
    _value = defaultValue;
    if (!PlayerPrefs::HasKey(prefsKey)) return;
    const std::string text = PlayerPrefs::GetString(prefsKey);
    if (auto parsed = DateTime::Parse(text)) {
        _value = *parsed;
        return;
    }
    // The key is a string_view, which need not end in a null character, so its length is passed
    // along with its data.
    Log::Errorf("[Player] [%.*s] stored value \"%s\" does not match the date-time type; using %s",
                static_cast<int>(prefsKey.size()), prefsKey.data(), text.c_str(),
                defaultValue.ToString().c_str());
}

void PrefsDateTime::SetValue(DateTime value) {
    _value = value;
    if (IsBound()) PlayerPrefs::SetString(_prefsKey, value.ToString());
}
