// The phone's vibration behind a small interface: the Android plugin's "StartShock" on a
// phone, a logged shake on the desktop and in headless runs.
#pragma once

#include <cstdint>

class VibrationPlugin {
public:
    virtual ~VibrationPlugin() = default;
    // One short vibration of `time` milliseconds at strength `amplitude`.
    virtual void StartShock(int64_t time, int amplitude) = 0;
};

// The desktop stand-in: writes the shake to the log.
class LoggedVibration : public VibrationPlugin {
public:
    void StartShock(int64_t time, int amplitude) override;
};
