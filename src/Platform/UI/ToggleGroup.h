// Keeps at most one of its toggles on; with allowSwitchOff false, also at least one.
#pragma once

#include "Platform/Core/Component.h"

#include <vector>

class Toggle;

class ToggleGroup : public Component {
public:
    ToggleGroup() { SkipFrameCallbacks(); }

    bool allowSwitchOff = false;

    // Toggles join while enabled.
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // `t` turned on: turns the others off.
    void NotifyToggleOn(Toggle* t);
    [[nodiscard]] bool AnyTogglesOn() const;
    [[nodiscard]] Toggle* ActiveToggle() const;
    void SetAllTogglesOff();
    // Without allowSwitchOff and nothing on, the first toggle turns on.
    void EnsureValidState();
    [[nodiscard]] const std::vector<Toggle*>& toggles() const { return _toggles; }

    void Start() override { EnsureValidState(); }

private:
    std::vector<Toggle*> _toggles; // in joining order; removed on disable, so never dangling
};
