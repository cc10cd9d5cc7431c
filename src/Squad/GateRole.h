// A figure placed with the gates that hides itself when the squad reaches it.
#pragma once

#include "Platform/Core/Component.h"

class GateRole : public Component {
public:
    GateRole() { SkipFrameCallbacks(); }

    bool _triggerComplete = false;

    void OnTriggerEnter(Collider* other) override;
};
