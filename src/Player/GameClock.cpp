#include "Player/GameClock.h"

#include "Platform/Core/Time.h"

#include <cmath>

namespace {
bool s_set = false;
DateTime s_base;
double s_realAtSet = 0;

DateTime SetNow() {
    // A new engine restarts the frame clock; the set moment then counts from there.
    if (Time::realtimeSinceStartup < s_realAtSet) s_realAtSet = Time::realtimeSinceStartup;
    // Whole seconds, so one frame reads the same moment however often it asks.
    const double elapsed = std::floor(Time::realtimeSinceStartup - s_realAtSet);
    return s_base.AddSeconds(elapsed > 0 ? static_cast<int64_t>(elapsed) : 0);
}
} // namespace

void GameClock::Set(DateTime at) {
    s_base = at;
    s_realAtSet = Time::realtimeSinceStartup;
    s_set = true;
    DateTime::SetClock(&SetNow);
}

void GameClock::UseSystemClock() {
    s_set = false;
    DateTime::SetClock(nullptr);
}

bool GameClock::IsSet() {
    return s_set;
}
