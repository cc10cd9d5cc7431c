/*
 * Fills placeholders by plain text search; the number overloads first turn the value into text,
 * then share Replace with the text overload.
 */
#include "Balance/TextFormat.h"

#include <charconv>
#include <cstdio>

namespace {
std::string Replace(std::string_view pattern, std::string_view token, std::string_view value) {
    std::string out;
    out.reserve(pattern.size() + value.size());
    size_t start = 0;
    // The search goes on behind the token in the pattern, so a "{0}" inside the value is not
    // expanded again. The token must not be empty, or start would never advance.
    for (size_t at; (at = pattern.find(token, start)) != std::string_view::npos; start = at + token.size()) {
        out.append(pattern.substr(start, at - start));
        out.append(value);
    }
    out.append(pattern.substr(start));
    return out;
}
} // namespace

std::string TextFormat::Format(std::string_view pattern, std::string_view value) {
    return Replace(pattern, "{0}", value);
}

std::string TextFormat::Format(std::string_view pattern, long long value) {
    return Replace(pattern, "{0}", std::to_string(value));
}

std::string TextFormat::Format(std::string_view pattern, double value) {
    char fixed[64];
    std::snprintf(fixed, sizeof fixed, "%.2f", value);
    char shortest[64];
    // For 2.5 this gives "2.5", while the buffer above holds "2.50".
    auto r = std::to_chars(shortest, shortest + sizeof shortest, value);
    std::string once = Replace(pattern, "{0:f2}", fixed);
    return Replace(once, "{0}", std::string_view(shortest, static_cast<size_t>(r.ptr - shortest)));
}
