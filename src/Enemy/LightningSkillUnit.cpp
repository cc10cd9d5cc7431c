// Lightning effect: left behind on the road, removed after its duration; its contacts do nothing.
#include "Enemy/LightningSkillUnit.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Shell/Scheduler.h"

using Extend::Event::MakeCallback;

void LightningSkillUnit::Activation() {
    Scheduler::Instance().AddTimer(mDuration, false, MakeCallback<&LightningSkillUnit::RecycleSelf>(this));
    transform()->SetParent(nullptr, true);
}

void LightningSkillUnit::RecycleSelf() {
    Object::Destroy(gameObject());
}

void LightningSkillUnit::OnDisable() {
    Scheduler::Instance().RemoveTimer(MakeCallback<&LightningSkillUnit::RecycleSelf>(this));
}
