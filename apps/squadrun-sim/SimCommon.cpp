/*
 * Parses the numeric arguments of the subcommands and formats a played level as JSON. The parsers
 * report bad input by returning false, so the caller decides what to print.
 */
#include "SimCommon.h"

#include "Platform/Storage/PlayerPrefs.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace Sim {

bool ParseInt(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    // strtoll signals overflow only through errno and leaves an old value there on success, so it
    // is cleared first.
    errno = 0;
    long long v = std::strtoll(text, &end, 10);
    if (!end || end == text || *end || errno || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseRange(const char* text, long long lo, long long hi, long long& first, long long& last) {
    std::string s = text;
    // The search starts at the second character so that a leading minus stays a sign: "-3-5"
    // splits into -3 and 5.
    size_t dash = s.find('-', 1);
    if (dash == std::string::npos) {
        if (!ParseInt(text, lo, hi, first)) return false;
        last = first;
        return true;
    }
    return ParseInt(s.substr(0, dash).c_str(), lo, hi, first) &&
           ParseInt(s.substr(dash + 1).c_str(), lo, hi, last) && first <= last;
}

const char* ResultName(Status s) {
    switch (s) {
    case Status::Victory:
        return "Victory";
    case Status::Fail:
        return "Fail";
    default:
        return "None";
    }
}

TempStore::TempStore() {
    PlayerPrefs::SetDirectory(""); // unbound: in memory, starting empty
}

std::string RunLine(int level, uint32_t seed, const std::string& bot, const LevelRunResult& r) {
    // The text stops before the closing brace, so whoever prints it must end the object.
    char line[512];
    std::snprintf(
        line, sizeof line,
        "{\"level\":%d,\"seed\":%u,\"bot\":\"%s\",\"result\":\"%s\",\"frames\":%d,\"sim_seconds\":%.3f,"
        "\"coins\":%d,\"soldiers\":%d,\"zombies_killed\":%d,\"merges\":%d",
        level, seed, bot.c_str(), ResultName(r.result), r.frames, r.simSeconds, r.coins, r.soldiersAtFinish,
        r.zombiesKilled, r.merges);
    return line;
}

} // namespace Sim
