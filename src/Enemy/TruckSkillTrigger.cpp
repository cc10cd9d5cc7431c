// Truck effect: leaves the squad, drives along its own forward axis, removed after its time.
#include "Enemy/TruckSkillTrigger.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Rigidbody.h"
#include "Shell/Scheduler.h"

using Extend::Event::MakeCallback;

void TruckSkillTrigger::Activation() {
    transform()->SetParent(nullptr, true);
    _transform = transform();
    if (Rigidbody* body = _rigidbody.Get()) body->SetVelocity(_transform->forward() * mSpeed);
    Scheduler::Instance().AddTimer(mDuration, false, MakeCallback<&TruckSkillTrigger::RecycleSelf>(this));
}

void TruckSkillTrigger::RecycleSelf() {
    Object::Destroy(gameObject());
}

void TruckSkillTrigger::OnDisable() {
    Scheduler::Instance().RemoveTimer(MakeCallback<&TruckSkillTrigger::RecycleSelf>(this));
}
