// Small pieces the subcommands share: strict number parsing, result names, the throw-away
// store a run starts on, and the one JSON line a played level is reported as.
#pragma once

#include "Level/LevelRun.h"

#include <cstdint>
#include <string>

namespace Sim {

// A whole decimal number in [lo, hi], nothing after it.
bool ParseInt(const char* text, long long lo, long long hi, long long& out);
// "A-B" or "A" (then B = A) with lo <= A <= B <= hi.
bool ParseRange(const char* text, long long lo, long long hi, long long& first, long long& last);

const char* ResultName(Status s);

// A fresh store for one command, held in memory only: never the player's own store, and
// nothing is left on disk even when the process is killed. Its path() is empty, which a
// headless app takes as "keep the store as it is bound".
class TempStore {
public:
    TempStore();
    TempStore(const TempStore&) = delete; // one fresh store at a time
    TempStore& operator=(const TempStore&) = delete;
    [[nodiscard]] const std::string& path() const { return _path; }

private:
    std::string _path;
};

// The `run` line without the wall clock: what a replay must reproduce exactly.
std::string RunLine(int level, uint32_t seed, const std::string& bot, const LevelRunResult& r);

} // namespace Sim
