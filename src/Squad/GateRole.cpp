// A gate figure: hides when the squad reaches it.
#include "Squad/GateRole.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"

void GateRole::OnTriggerEnter(Collider* other) {
    if (_triggerComplete || !other) return;
    if (!other->CompareTag("CollectableCharacter") && !other->CompareTag("Player")) return;
    _triggerComplete = true;
    gameObject()->SetActive(false);
}
