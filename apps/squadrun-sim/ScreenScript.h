// The screen script of `squadrun-sim script`: one step per line (tap, drag, play, date, wait,
// ad, dump), read whole before the game starts so a malformed line changes nothing, then run
// against one launch of the headless game. Syntax in docs/levels.md.
#pragma once

#include "Player/DateTime.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
    enum class Kind { Tap, Drag, Play, Date, Wait, Ad, Dump };
    enum class AdAnswer { Success, Fail, None };

    Kind kind = Kind::Dump;
    int line = 0;
    std::string panel, path;    // tap, drag
    float dx = 0, dy = 0;       // drag, screen pixels (x right, y up)
    int level = 0;              // play
    uint32_t seed = 1;          // play
    std::string bot = "seeker"; // play
    DateTime date;              // date
    double seconds = 0;         // wait
    AdAnswer ad = AdAnswer::Success;
};

// Every step of `text`, or empty with `error` naming the first bad line.
[[nodiscard]] std::optional<std::vector<ScriptStep>> ParseScreenScript(std::string_view text,
                                                                       std::string& error);

// Runs parsed steps against the headless game on the store folder `storeDirectory`: leading
// date steps set the clock, then the game starts and runs to its menu, then the other steps
// run in order. Each dump prints one JSON line on `out`. False, with `error` naming the line,
// when a step cannot run (a widget that does not exist, a level that would not start); the
// caller must then not keep the store.
bool RunScreenScript(const std::vector<ScriptStep>& steps, const std::string& storeDirectory, std::FILE* out,
                     std::string& error);
