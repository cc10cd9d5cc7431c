// Bend trigger: turns the forward root once for the life of the object.
#include "Squad/CameraQuaternionTrigger.h"

#include "Level/LevelController.h"
#include "Platform/Physics/Collider.h"
#include "Squad/ForwardMovement.h"

void CameraQuaternionTrigger::OnTriggerEnter(Collider* other) {
    if (istrigger || !other || !other->CompareTag("CollectableCharacter")) return;
    LevelController* lc = LevelController::Instance();
    if (!lc) return;
    if (ForwardMovement* fm = lc->mForwardMovement.Get()) fm->DoRotation(mTarget.Get());
    istrigger = true;
}
