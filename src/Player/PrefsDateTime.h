// A stored date-time, kept as its general text form ("2024/5/1 13:05:09").
#pragma once

#include "Player/DateTime.h"
#include "Player/PrefsValue.h"

#include <string>
#include <string_view>

class PrefsDateTime : public PrefsValue<DateTime> {
public:
    PrefsDateTime() = default;
    explicit PrefsDateTime(std::string_view prefsKey) : PrefsDateTime(prefsKey, DateTime::MinValue()) {}
    // Stored text that does not read as a date-time gives defaultValue and an error line; the
    // text stays in the store until the next SetValue.
    PrefsDateTime(std::string_view prefsKey, DateTime defaultValue);

    [[nodiscard]] std::string ToString() const override { return _value.ToString(); }
    void SetValue(DateTime value) override;

private:
    void LoadValue(std::string_view prefsKey, DateTime defaultValue);
};
