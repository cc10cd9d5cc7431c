// Skill zone: opens the skill choice the first time the squad sweeps in, then switches off.
#include "Enemy/SkillTrigger.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Collider.h"
#include "Shell/Screens.h"

void SkillTrigger::OnTriggerEnter(Collider* other) {
    if (_isTrigger || !other) return;
    if (!other->CompareTag("CollectableCharacter") && !other->CompareTag("Player")) return;
    _isTrigger = true;
    Screens::Instance().ShowGameUI("SkillChooseUI");
    gameObject()->SetActive(false);
}
