// Number formats for display text: "D[n]" zero-padded integer, "N[n]" grouped with commas and
// n decimals (2 by default), "F[n]" fixed decimals, "X[n]"/"x[n]" hexadecimal, "G" or ""
// the plain form. One fixed culture: '.' decimal point, ',' group separator.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class NumericFormat {
public:
    // Empty when the format is not one of the above (or X on a fraction).
    [[nodiscard]] static std::optional<std::string> Integer(int64_t value, std::string_view format);
    [[nodiscard]] static std::optional<std::string> Float(float value, std::string_view format);
    // The plain, shortest text that reads back as the same float ("0.5", "-1", "1E+10").
    [[nodiscard]] static std::string ShortestFloat(float value);
};
