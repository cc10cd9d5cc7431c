// Ragdoll release: kinematic parts until the first impulse.
#include "Squad/HumanoidObj.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Rigidbody.h"

void HumanoidObj::OnEnable() {
    for (const Ref<Rigidbody>& part : BodyParts)
        if (Rigidbody* rb = part.Get()) rb->SetIsKinematic(true);
    _isAlive = true;
}

void HumanoidObj::BeShoot(const Vector3& force) {
    if (!_isAlive) return;
    _isAlive = false;
    // The animator goes off first, so it no longer poses the bones that physics is about to move.
    if (Animator* a = animator.Get()) a->SetEnabled(false);
    for (const Ref<Rigidbody>& part : BodyParts)
        if (Rigidbody* rb = part.Get()) rb->SetIsKinematic(false);
    // The push must follow the loop above, because a kinematic body does not respond to forces.
    if (Rigidbody* spine = midSpine.Get()) spine->AddForce(force, ForceMode::Impulse);
}

void HumanoidObj::AddBodyPartComp() {
    // Clearing first keeps a repeated call from listing the same parts twice.
    BodyParts.clear();
    std::vector<Rigidbody*> found;
    gameObject()->GetComponentsInChildren(found, true);
    for (Rigidbody* rb : found)
        BodyParts.emplace_back(rb);
}
