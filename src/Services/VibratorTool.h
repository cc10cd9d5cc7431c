// Vibration with the stored switch: a request starts a 10-frame window in whose first frame
// the plugin shakes once; requests inside the window are dropped.
#pragma once

#include "Services/VibrationPlugin.h"
#include "Shell/MonoSingleton.h"

#include <cstdint>
#include <memory>

class VibratorTool : public MonoSingleton<VibratorTool> {
public:
    static constexpr const char* key_VibatorState = "key_VibatorState";

    bool VibrateState = true;

    // Installs the plugin every tool uses (nullptr: the logged desktop shake).
    static void SetPlugin(std::unique_ptr<VibrationPlugin> plugin);

    void Awake() override;
    // Asks for one shake when vibration is on and no window is open.
    void StartVibrator();
    void Update() override;
    // Switches vibration and stores it at once.
    void SetVibatorState(bool state);

    [[nodiscard]] int pendingFrames() const { return _needVivrate; }

private:
    static VibrationPlugin& Plugin();

    VibrationPlugin* jo = nullptr; // the bound plugin instance
    int _needVivrate = 0;
    int _vibrateInterval = 10;
    int64_t _time = 60;
};
