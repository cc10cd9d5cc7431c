// A stored 32-bit float (the shot interval) with the same arithmetic as PrefsInt.
#pragma once

#include "Player/PrefsValue.h"

#include <string>
#include <string_view>

class PrefsFloat : public PrefsValue<float> {
public:
    PrefsFloat() = default;
    // Reads the stored float, or takes defaultValue when the key is absent. An empty key is
    // refused with an error; the wrapper then keeps defaultValue and never writes.
    PrefsFloat(std::string_view prefsKey, float defaultValue);

    [[nodiscard]] std::string ToString() const override;
    // With a number format: "N[n]", "F[n]" or "G"; see NumericFormat.
    [[nodiscard]] std::string ToString(std::string_view format) const;
    void SetValue(float value) override;

    // Adds `delta` and writes the store.
    void ChangeValue(float delta);
    // Adds the integer `value` to `input` and writes it; returns `input`.
    static PrefsFloat& Increment(PrefsFloat& input, int value);

    // Prefix and postfix alike change the stored value and return this same wrapper.
    PrefsFloat& operator++() { return Increment(*this, 1); }
    PrefsFloat& operator++(int) { return Increment(*this, 1); }
    PrefsFloat& operator--() { return Increment(*this, -1); }
    PrefsFloat& operator--(int) { return Increment(*this, -1); }

    friend float operator+(const PrefsFloat& a, int b);
    friend float operator-(const PrefsFloat& a, int b);
};
