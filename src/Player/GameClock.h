// The date and time the game reads (sign-in days, time stamps): the system clock, or a moment
// set by a script or test that then runs on with the frame clock's real time, so waiting in
// the game moves the date as it would on a phone.
#pragma once

#include "Player/DateTime.h"

class GameClock {
public:
    // From now on DateTime::Now() starts at `at` and advances with the game's real time.
    static void Set(DateTime at);
    // Back to the system clock.
    static void UseSystemClock();
    [[nodiscard]] static bool IsSet();
};
