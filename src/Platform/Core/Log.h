// The platform log: information, warning and error lines to stderr, or to a sink that
// tests install to capture them. Not for per-frame use: formatting allocates.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // printf-style variants for messages built from values.
    static void Infof(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Warningf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
    static void Errorf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    // Lowest level written to stderr (the sink, when set, receives everything).
    static void SetMinimumLevel(LogLevel level);
    [[nodiscard]] static int ErrorCount(); // errors written since start-up, for tests and tools
};
