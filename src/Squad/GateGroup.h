// A row of gates that reacts once to the squad: one shake, the first gate's sound, and the
// whole row sinks into the road.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <string_view>
#include <vector>

class Gate;

class GateGroup : public Component {
public:
    GateGroup() { SkipFrameCallbacks(); }

    std::vector<Ref<Gate>> Gates;
    bool _triggerComplete = false;

    void Awake() override;
    // The first gate passed: one shake, that gate's sound, the row sinks 1 unit over 2 s; later
    // calls do nothing.
    void OnGateTrigger(Gate* gate);
    // The gate's EnterSound, or without one "gate_good" for a gate that adds or multiplies and
    // "gate_bad" for one that takes away or divides.
    [[nodiscard]] static std::string_view EnterSoundOf(const Gate& gate);
};
