/*
 * Takes over the log sink while the object lives and keeps each line in memory, where the queries
 * scan them in order of arrival.
 */
#include "Support/LogCapture.h"

LogCapture::LogCapture() {
    _previous = Log::SetSink([this](LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    // Puts back the sink found at construction, so nested captures must end in reverse order.
    Log::SetSink(std::move(_previous));
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : _lines)
        n += l.level == level;
    return n;
}

bool LogCapture::Contains(LogLevel level, std::initializer_list<std::string_view> fragments) const {
    for (auto& l : _lines) {
        if (l.level != level) continue;
        // Starts true, so an empty fragment list matches any line of the level.
        bool all = true;
        for (auto f : fragments)
            all = all && l.text.find(f) != std::string::npos;
        if (all) return true;
    }
    return false;
}

std::string LogCapture::Dump() const {
    std::string s;
    for (auto& l : _lines)
        s += l.text + "\n";
    return s;
}

std::string LogCapture::UnexpectedErrors() const {
    std::string s;
    for (auto& l : _lines) {
        if (l.level != LogLevel::Error) continue;
        bool expected = false;
        // One matching fragment excuses a line, however many times it is logged.
        for (auto& f : _expected)
            expected = expected || l.text.find(f) != std::string::npos;
        if (!expected) s += l.text + "\n";
    }
    return s;
}
