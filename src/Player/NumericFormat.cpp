// Number formatting for display text in the game's one culture.
#include "Player/NumericFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Turns numbers into display text according to a short format such as "N2" or "x8". ParsePattern
// splits the format into an upper-case letter, a case flag and a digit count, and Integer and
// Float then choose a branch by the letter. The decimal forms go through Fixed, and N passes that
// text on to Group for its commas. A format that cannot be read, or that does not suit the type,
// gives an empty optional.
struct Pattern {
    char letter = 'G'; // upper case
    bool lower = false;
    int digits = -1; // -1: none given
};

std::optional<Pattern> ParsePattern(std::string_view format) {
    Pattern pattern;
    // An empty format keeps the defaults and so means the plain form.
    if (format.empty()) return pattern;
    char c = format[0];
    pattern.lower = c >= 'a' && c <= 'z';
    pattern.letter = pattern.lower ? static_cast<char>(c - 'a' + 'A') : c;
    if (pattern.letter != 'G' && pattern.letter != 'D' && pattern.letter != 'N' && pattern.letter != 'F' &&
        pattern.letter != 'X')
        return std::nullopt;
    format.remove_prefix(1);
    if (!format.empty()) {
        int n = -1;
        auto [end, ec] = std::from_chars(format.data(), format.data() + format.size(), n);
        // The whole remainder must be a number from 0 to 99, so "D2x" and "D-1" are both refused.
        // The upper limit also bounds the text Fixed has to hold.
        if (ec != std::errc() || end != format.data() + format.size() || n < 0 || n > 99) return std::nullopt;
        pattern.digits = n;
    }
    return pattern;
}

// Puts ',' between groups of three in the leading run of digits (after an optional '-').
std::string Group(const std::string& plain) {
    size_t start = plain[0] == '-' ? 1 : 0;
    size_t end = plain.find('.');
    if (end == std::string::npos) end = plain.size();
    std::string out = plain.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += plain[i];
        // Digits still to come before the decimal point. In "-1234.5" three are left after the 1,
        // which gives "-1,234.5"; the test for zero prevents a comma after the last digit.
        const size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) out += ',';
    }
    out += plain.substr(end);
    return out;
}

std::string Fixed(double value, int decimals) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

std::optional<std::string> NumericFormat::Integer(int64_t value, std::string_view format) {
    const auto pattern = ParsePattern(format);
    if (!pattern) return std::nullopt;
    const int n = pattern->digits;
    switch (pattern->letter) {
    case 'G':
        return std::to_string(value);
    case 'D': {
        // Negated as unsigned, because the smallest int64_t has no positive counterpart and
        // negating it as signed would overflow.
        std::string digits =
            std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
        // The width counts digits without the sign: -5 with "D3" gives "-005". The size is cast to
        // int so that -1, no width given, compares as less than any length.
        if (static_cast<int>(digits.size()) < n)
            digits.insert(0, static_cast<size_t>(n) - digits.size(), '0');
        return value < 0 ? "-" + digits : digits;
    }
    case 'N':
        return Group(Fixed(static_cast<double>(value), n < 0 ? 2 : n));
    case 'F':
        return Fixed(static_cast<double>(value), n < 0 ? 2 : n);
    case 'X': {
        // Negative 32-bit values print as their two's complement, as hex of an int does.
        const uint64_t bits =
            value >= INT32_MIN && value < 0 ? static_cast<uint32_t>(value) : static_cast<uint64_t>(value);
        char text[32];
        std::snprintf(text, sizeof text, pattern->lower ? "%0*llx" : "%0*llX", n < 0 ? 1 : n,
                      static_cast<unsigned long long>(bits));
        return text;
    }
    }
    return std::nullopt;
}

std::optional<std::string> NumericFormat::Float(float value, std::string_view format) {
    const auto pattern = ParsePattern(format);
    if (!pattern) return std::nullopt;
    const int n = pattern->digits;
    switch (pattern->letter) {
    case 'G':
        return ShortestFloat(value);
    case 'N':
        // Infinity and NaN have no digits to group or round, so they take the same words as the
        // plain form.
        if (!std::isfinite(value)) return ShortestFloat(value);
        return Group(Fixed(value, n < 0 ? 2 : n));
    case 'F':
        if (!std::isfinite(value)) return ShortestFloat(value);
        return Fixed(value, n < 0 ? 2 : n);
    default: // D and X take integers only
        return std::nullopt;
    }
}

std::string NumericFormat::ShortestFloat(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    char text[64];
    // The scientific form is written first because its exponent decides which form is returned.
    auto sci = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view scientific(text, static_cast<size_t>(sci.ptr - text));
    // to_chars writes no terminating zero, so the exponent is copied into a string before atoi
    // reads it.
    const int exponent = std::atoi(std::string(scientific.substr(scientific.find('e') + 1)).c_str());
    // Plain digits for everyday magnitudes, an exponent only for the very large or small.
    if (exponent >= -5 && exponent < 15) {
        // This overwrites the buffer that the scientific view points into, which is fine only
        // because this branch returns without using the view again.
        auto fixed = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
        return std::string(text, fixed.ptr);
    }
    std::string out(scientific);
    const size_t e = out.find('e');
    // 1e20 comes out as "1E+20".
    out[e] = 'E';
    return out;
}
