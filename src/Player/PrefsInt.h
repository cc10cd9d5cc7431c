// A stored 32-bit integer (coins, levels, counters) with the arithmetic the game uses on it:
// ++/--/ChangeValue write the store; `wrapper + n` only computes.
#pragma once

#include "Player/PrefsValue.h"

#include <string>
#include <string_view>

class PrefsInt : public PrefsValue<int> {
public:
    PrefsInt() = default;
    // Reads the stored integer, or takes defaultValue when the key is absent. An empty key is
    // refused with an error; the wrapper then keeps defaultValue and never writes.
    PrefsInt(std::string_view prefsKey, int defaultValue);

    [[nodiscard]] std::string ToString() const override;
    // With a number format: "D[n]", "N[n]", "F[n]", "X[n]" or "G"; see NumericFormat.
    [[nodiscard]] std::string ToString(std::string_view format) const;
    void SetValue(int value) override;

    // Adds `delta`, wrapping like 32-bit hardware, and writes the store.
    void ChangeValue(int delta);
    // Adds `value` to `input` and writes it; returns `input`.
    static PrefsInt& Increment(PrefsInt& input, int value);

    // Prefix and postfix alike change the stored value and return this same wrapper, so
    // `w++` reads as the new value.
    PrefsInt& operator++() { return Increment(*this, 1); }
    PrefsInt& operator++(int) { return Increment(*this, 1); }
    PrefsInt& operator--() { return Increment(*this, -1); }
    PrefsInt& operator--(int) { return Increment(*this, -1); }

    friend int operator+(const PrefsInt& a, int b);
    friend int operator-(const PrefsInt& a, int b);
};
