// What the browser toolchain's standard library (emscripten 3.1.6's libc++) lacks of C++20 and
// the code uses: std::bit_cast and the floating-point std::to_chars/from_chars. Included into
// every file of the browser build only (cmake/Web.cmake); desktop builds never see it. The
// conversions go through the C library in the "C" locale, shortest forms by round trip.
#pragma once

#if defined(__EMSCRIPTEN__) && defined(__cplusplus)

#include <bit>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
// Defined only when the library does not announce its own, as two definitions would clash. The
// builtin also works in constant expressions, where memcpy could not be used.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

namespace web_compat {

// Floats are read by strtof rather than narrowed from strtod, since rounding twice can land on a
// neighbouring float and spoil the round-trip test in ShortestDigits.
template <class T> T Parse(const char* s, char** end) {
    if constexpr (is_same_v<T, float>)
        return strtof(s, end);
    else
        return strtod(s, end);
}

// Takes the result of snprintf as n, so a negative n means that formatting failed. On either error
// nothing is written and the returned pointer is `last`. No terminating zero is copied, so callers
// must use the returned pointer as the end.
inline to_chars_result Copy(char* first, char* last, const char* text, int n) {
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    memcpy(first, text, static_cast<size_t>(n));
    return {first + n, errc()};
}

// The fewest significant digits that read back as `value`, and its decimal exponent.
template <class T> int ShortestDigits(T value, int& exponent) {
    // 9 significant digits identify any finite float and 17 any finite double, so the last pass is
    // accepted without needing the comparison.
    constexpr int kMax = is_same_v<T, float> ? 9 : 17;
    char buf[64];
    for (int digits = 1; digits <= kMax; ++digits) {
        // The %e form puts one digit before the point, hence digits - 1 after it. For 0.1f the
        // first pass prints "1e-01", which already reads back equal, so the result is 1 digit with
        // exponent -1.
        snprintf(buf, sizeof buf, "%.*e", digits - 1, static_cast<double>(value));
        if (Parse<T>(buf, nullptr) == value || digits == kMax) {
            exponent = atoi(strchr(buf, 'e') + 1);
            return digits;
        }
    }
    return kMax;
}

template <class T> to_chars_result Shortest(char* first, char* last, T value, chars_format fmt) {
    // The fixed form needs the larger buffer: the greatest double has 309 digits before the point,
    // and the smallest ones need 324 decimals.
    char sci[64], fixed[400];
    int exponent = 0;
    int digits = value == 0 ? 1 : ShortestDigits(value, exponent);
    int ns = snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    // Keeps just enough decimals to show every significant digit. 1.25 has 3 digits and exponent
    // 0, giving 2 decimals; 1500 has 2 digits and exponent 3, giving -2, which is raised to 0.
    int decimals = digits - 1 - exponent > 0 ? digits - 1 - exponent : 0;
    int nf = snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
    if (fmt == chars_format::scientific) return Copy(first, last, sci, ns);
    // In the general format the shorter text wins and a tie goes to fixed: 1500 beats "1.5e+03",
    // but 1e10 is written as "1e+10" because its fixed form takes 11 characters.
    if (fmt == chars_format::fixed || nf <= ns) return Copy(first, last, fixed, nf);
    return Copy(first, last, sci, ns);
}

template <class T>
to_chars_result Precise(char* first, char* last, T value, chars_format fmt, int precision) {
    char buf[400];
    const char* pattern = fmt == chars_format::fixed        ? "%.*f"
                          : fmt == chars_format::scientific ? "%.*e"
                                                            : "%.*g";
    int n = snprintf(buf, sizeof buf, pattern, precision, static_cast<double>(value));
    return Copy(first, last, buf, n);
}

template <class T> from_chars_result ParseChars(const char* first, const char* last, T& value) {
    char buf[128];
    size_t n = static_cast<size_t>(last - first);
    // strtof and strtod skip leading white space and accept a plus sign, which from_chars must
    // refuse, so both are turned away here. Text of 128 characters or more does not fit with its
    // terminator and is refused too.
    if (n == 0 || n >= sizeof buf || *first == '+' || isspace(static_cast<unsigned char>(*first)))
        return {first, errc::invalid_argument};
    // The C functions need a terminating zero, which the caller's range need not have, so they
    // work on a copy.
    memcpy(buf, first, n);
    buf[n] = '\0';
    char* end = nullptr;
    T v = Parse<T>(buf, &end);
    // Nothing was consumed, so there is no number; `value` keeps what it held.
    if (end == buf) return {first, errc::invalid_argument};
    value = v;
    // Carries the stop position in the copy back to the caller's range: "1.5px" returns first + 3.
    return {first + (end - buf), errc()};
}

} // namespace web_compat

inline to_chars_result to_chars(char* first, char* last, float v) {
    return web_compat::Shortest(first, last, v, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, double v) {
    return web_compat::Shortest(first, last, v, chars_format::general);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format fmt) {
    return web_compat::Shortest(first, last, v, fmt);
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt) {
    return web_compat::Shortest(first, last, v, fmt);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format fmt, int precision) {
    return web_compat::Precise(first, last, v, fmt, precision);
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format fmt, int precision) {
    return web_compat::Precise(first, last, v, fmt, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& v,
                                    chars_format = chars_format::general) {
    return web_compat::ParseChars(first, last, v);
}
inline from_chars_result from_chars(const char* first, const char* last, double& v,
                                    chars_format = chars_format::general) {
    return web_compat::ParseChars(first, last, v);
}

} // namespace std

#endif
