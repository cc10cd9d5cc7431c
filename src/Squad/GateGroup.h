// A row of gates that reacts once to the squad: one shake, the first gate's sound, and the
// whole row sinks into the road.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <vector>

class Gate;

class GateGroup : public Component {
public:
    GateGroup() { SkipFrameCallbacks(); }

    std::vector<Ref<Gate>> Gates;
    bool _triggerComplete = false;

    void Awake() override;
    void OnGateTrigger(Gate* gate);
};
