// A gate: label from its operation, one report of the squad's sweep.
#include "Squad/Gate.h"

#include "Platform/Physics/Collider.h"

void Gate::Awake() {
    _triggerComplete = false;
    InitText();
}

void Gate::InitText() {
    if (TextMesh* label = mTextMesh.Get())
        label->text = GateInfo::Sign(GateInfo.CalculateType) + std::to_string(GateInfo.Number);
}

void Gate::OnTriggerEnter(Collider* other) {
    if (_triggerComplete || !other || !other->CompareTag("CollectableCharacter")) return;
    _triggerComplete = true;
    if (OnGateTrigger) OnGateTrigger(this);
}
