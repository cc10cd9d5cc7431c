// PrefsBool: stored as integer 1/0; anything but 1 reads as false.
#include "Player/PrefsBool.h"
#include "Platform/Storage/PlayerPrefs.h"

PrefsBool::PrefsBool(std::string_view prefsKey, bool defaultValue) : PrefsValue(prefsKey, defaultValue) {
    // The key is looked up first so that an absent flag keeps defaultValue, while a stored 0 still
    // overrides a default of true.
    if (PlayerPrefs::HasKey(prefsKey)) _value = PlayerPrefs::GetInt(prefsKey, 0) == 1;
}

std::string PrefsBool::ToString() const {
    return GetValue() ? "True" : "False";
}

void PrefsBool::SetValue(bool value) {
    _value = value;
    if (IsBound()) PlayerPrefs::SetInt(_prefsKey, value ? 1 : 0);
}
