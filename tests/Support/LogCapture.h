// Captures log lines for the lifetime of the object so tests can assert on errors.
#pragma once

#include "Platform/Core/Log.h"

#include <string>
#include <vector>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete; // one capture at a time
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    [[nodiscard]] const std::vector<Line>& lines() const { return _lines; }
    [[nodiscard]] int Count(LogLevel level) const;
    // True when some line of the level contains every fragment.
    [[nodiscard]] bool Contains(LogLevel level, std::initializer_list<std::string_view> fragments) const;
    [[nodiscard]] bool HasError(std::string_view fragment) const {
        return Contains(LogLevel::Error, {fragment});
    }
    [[nodiscard]] std::string Dump() const;
    void Clear() { _lines.clear(); }

    // Marks error lines containing `fragment` as asked for by the test.
    void ExpectError(std::string_view fragment) { _expected.emplace_back(fragment); }
    // Every error line that no ExpectError fragment covers, one per line; empty when none.
    [[nodiscard]] std::string UnexpectedErrors() const;

private:
    std::vector<Line> _lines;
    std::vector<std::string> _expected;
    Log::Sink _previous;
};
