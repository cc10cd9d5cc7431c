// A stored flag, kept in the store as the integer 1 (true) or 0 (false).
#pragma once

#include "Player/PrefsValue.h"

#include <string>
#include <string_view>

class PrefsBool : public PrefsValue<bool> {
public:
    PrefsBool() = default;
    // A present key reads true only when its integer is exactly 1; an absent key gives defaultValue.
    PrefsBool(std::string_view prefsKey, bool defaultValue);

    [[nodiscard]] std::string ToString() const override; // "True" / "False"
    void SetValue(bool value) override;
};
