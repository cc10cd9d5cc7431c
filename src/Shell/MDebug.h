// The game's debug log front: any printable value to the platform log at information,
// warning or error level. Formatting allocates; keep it off per-frame paths.
#pragma once

#include "Platform/Core/Log.h"

#include <charconv>
#include <concepts>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

class MDebug {
public:
    MDebug() = delete; // a static facility

    template <class T> static void Log(const T& msg) { ::Log::Info(ToText(msg)); }
    // "[tag] msg"
    template <class T, class U> static void Log(const T& tag, const U& msg) {
        ::Log::Info("[" + ToText(tag) + "] " + ToText(msg));
    }
    template <class T> static void LogWarning(const T& msg) { ::Log::Warning(ToText(msg)); }
    template <class T> static void LogError(const T& msg) { ::Log::Error(ToText(msg)); }

    // The text of a value: strings as they are, booleans as True/False, numbers in their
    // shortest exact form, anything else through its stream operator.
    template <class T> [[nodiscard]] static std::string ToText(const T& value) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            return value ? "True" : "False";
        } else if constexpr (std::is_arithmetic_v<T> && !std::is_same_v<T, char>) {
            char buffer[64];
            const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
            return std::string(buffer, result.ptr);
        } else {
            std::ostringstream out;
            out << value;
            return out.str();
        }
    }
};
