// Rally effect: left behind on the road, removed after its duration.
#include "Enemy/InstigateSkillUnit.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Shell/Scheduler.h"

using Extend::Event::MakeCallback;

void InstigateSkillUnit::Activation() {
    Scheduler::Instance().AddTimer(mDuration, false, MakeCallback<&InstigateSkillUnit::RecycleSelf>(this));
    transform()->SetParent(nullptr, true);
}

void InstigateSkillUnit::RecycleSelf() {
    Object::Destroy(gameObject());
}

void InstigateSkillUnit::OnDisable() {
    Scheduler::Instance().RemoveTimer(MakeCallback<&InstigateSkillUnit::RecycleSelf>(this));
}
