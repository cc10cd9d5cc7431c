// A stored text (JSON records, dates kept as text).
#pragma once

#include "Player/PrefsValue.h"

#include <string>
#include <string_view>

class PrefsString : public PrefsValue<std::string> {
public:
    PrefsString() = default;
    // Reads the stored text, or takes defaultValue when the key is absent.
    PrefsString(std::string_view prefsKey, std::string_view defaultValue);

    [[nodiscard]] std::string ToString() const override { return _value; }
    void SetValue(std::string value) override;
};
