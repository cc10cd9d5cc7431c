// PrefsString: read once, written through.
#include "Player/PrefsString.h"
#include "Platform/Storage/PlayerPrefs.h"

// GetString() supplies the default itself, and no KeyAccepted() check runs, so the wrapper is
// bound whatever the key.
PrefsString::PrefsString(std::string_view prefsKey, std::string_view defaultValue)
    : PrefsValue(prefsKey, PlayerPrefs::GetString(prefsKey, defaultValue)) {}

void PrefsString::SetValue(std::string value) {
    _value = std::move(value);
    if (IsBound()) PlayerPrefs::SetString(_prefsKey, _value);
}
