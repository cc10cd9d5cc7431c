// Fills the "{0}" (and "{0:f2}") placeholders of the game's format texts.
#pragma once

#include <string>
#include <string_view>

class TextFormat {
public:
    // Every "{0}" with the text of `value`; a pattern without one comes back as it is.
    [[nodiscard]] static std::string Format(std::string_view pattern, std::string_view value);
    [[nodiscard]] static std::string Format(std::string_view pattern, long long value);
    // "{0:f2}" with `value` at exactly two decimals (and "{0}" with its shortest form).
    [[nodiscard]] static std::string Format(std::string_view pattern, double value);
};
