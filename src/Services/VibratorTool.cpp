/*
 * Turns vibration requests into single shakes spaced by a frame counter: StartVibrator only arms
 * it, and Update fires the shake and counts down. The plugin sits in one process-wide slot.
 */
#include "Services/VibratorTool.h"

#include "Platform/Core/Log.h"
#include "Platform/Storage/PlayerPrefs.h"

namespace {
std::unique_ptr<VibrationPlugin>& Slot() {
    static std::unique_ptr<VibrationPlugin> plugin;
    return plugin;
}
} // namespace

void LoggedVibration::StartShock(int64_t time, int amplitude) {
    Log::Infof("[Services] vibrate %lld ms at %d", static_cast<long long>(time), amplitude);
}

void VibratorTool::SetPlugin(std::unique_ptr<VibrationPlugin> plugin) {
    Slot() = std::move(plugin);
}

VibrationPlugin& VibratorTool::Plugin() {
    auto& slot = Slot();
    // Filled on first use, so a plugin is available even if none was installed or a null one was
    // set.
    if (!slot) slot = std::make_unique<LoggedVibration>();
    return *slot;
}

void VibratorTool::Awake() {
    VibrateState = PlayerPrefs::GetInt(key_VibatorState, 1) == 1;
    jo = &Plugin();
    _needVivrate = 0;
}

void VibratorTool::StartVibrator() {
    if (VibrateState && _needVivrate <= 0) _needVivrate = _vibrateInterval;
}

void VibratorTool::Update() {
    if (_needVivrate <= 0) return;
    // Equality holds only on the first Update after arming: 10 shakes, then 9 down to 1 pass
    // quietly, and at 0 a new request is accepted.
    if (_needVivrate == _vibrateInterval) Plugin().StartShock(_time, 5);
    --_needVivrate;
}

void VibratorTool::SetVibatorState(bool state) {
    VibrateState = state;
    PlayerPrefs::SetInt(key_VibatorState, state ? 1 : 0);
}
