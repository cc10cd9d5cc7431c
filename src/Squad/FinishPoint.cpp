// Finish trigger: the first squad object to enter ends the road.
#include "Squad/FinishPoint.h"

#include "Level/LevelController.h"
#include "Platform/Physics/Collider.h"

void FinishPoint::OnTriggerEnter(Collider* other) {
    if (isTrigger || !other) return;
    if (!other->CompareTag("CollectableCharacter") && !other->CompareTag("Role")) return;
    isTrigger = true;
    if (LevelController* lc = LevelController::Instance()) lc->RoadFinish();
}
