/*
 * Turns printf-style calls into finished text and sends it to one of two places: the installed
 * sink, or stderr when none is set. The formatted variants share one formatter that ends in Write,
 * where errors are counted. Sink, minimum level and error count are process-wide and unlocked.
 */
#include "Platform/Core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel g_minimum = LogLevel::Info;
int g_errors = 0;

// vsnprintf returns the full length without the terminator, so 511 characters fit on the stack and
// 512 take the heap path. The first pass works on a copy because it consumes its va_list, and the
// second pass needs args intact.
void WriteV(LogLevel level, const char* fmt, va_list args) {
    char stackBuf[512];
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(stackBuf, sizeof stackBuf, fmt, copy);
    va_end(copy);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof stackBuf) {
        Log::Write(level, std::string_view(stackBuf, static_cast<size_t>(n)));
        return;
    }
    std::vector<char> big(static_cast<size_t>(n) + 1);
    std::vsnprintf(big.data(), big.size(), fmt, args);
    Log::Write(level, std::string_view(big.data(), static_cast<size_t>(n)));
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    // Counted ahead of the sink and level checks, so captured errors count too.
    if (level == LogLevel::Error) ++g_errors;
    if (auto& sink = CurrentSink()) {
        sink(level, message);
        return;
    }
    if (level < g_minimum) return;
    static constexpr const char* kPrefix[] = {"info", "warning", "error"};
    std::fprintf(stderr, "%s: %.*s\n", kPrefix[static_cast<int>(level)], static_cast<int>(message.size()),
                 message.data());
}

void Log::Infof(const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    WriteV(LogLevel::Info, fmt, a);
    va_end(a);
}
void Log::Warningf(const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    WriteV(LogLevel::Warning, fmt, a);
    va_end(a);
}
void Log::Errorf(const char* fmt, ...) {
    va_list a;
    va_start(a, fmt);
    WriteV(LogLevel::Error, fmt, a);
    va_end(a);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}
void Log::SetMinimumLevel(LogLevel level) {
    g_minimum = level;
}
int Log::ErrorCount() {
    return g_errors;
}
