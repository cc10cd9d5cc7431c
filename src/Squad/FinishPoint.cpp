// Finish trigger: the first squad object to enter ends the road.
#include "Squad/FinishPoint.h"

#include "Platform/Physics/Collider.h"
#include "Squad/RunReferee.h"

void FinishPoint::OnTriggerEnter(Collider* other) {
    if (isTrigger || !other) return;
    if (!other->CompareTag("CollectableCharacter") && !other->CompareTag("Role")) return;
    isTrigger = true;
    if (RunReferee* lc = RunReferee::Instance()) lc->RoadFinish();
}
