// One gate of a group: shows its operation and reports the squad's sweep to its group once.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Render/TextMesh.h"
#include "Squad/GateInfo.h"

#include <functional>
#include <string>

class Gate : public Component {
public:
    Gate() { SkipFrameCallbacks(); }

    ::GateInfo GateInfo;
    Ref<TextMesh> mTextMesh;
    std::function<void(Gate*)> OnGateTrigger; // one subscriber, set by the group
    std::string EnterSound;                   // sound name played when the group is passed
    bool _triggerComplete = false;

    void Awake() override;
    void OnTriggerEnter(Collider* other) override;
    // Label = sign + number; nothing without a label.
    void InitText();
};
