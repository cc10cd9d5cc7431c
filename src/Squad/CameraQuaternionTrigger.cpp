// Bend trigger: turns the forward root once for the life of the object.
#include "Squad/CameraQuaternionTrigger.h"

#include "Platform/Physics/Collider.h"
#include "Squad/ForwardMovement.h"
#include "Squad/RunReferee.h"

void CameraQuaternionTrigger::OnTriggerEnter(Collider* other) {
    if (istrigger || !other || !other->CompareTag("CollectableCharacter")) return;
    RunReferee* lc = RunReferee::Instance();
    if (!lc) return;
    if (ForwardMovement* fm = lc->mForwardMovement.Get()) fm->DoRotation(mTarget.Get());
    istrigger = true;
}
