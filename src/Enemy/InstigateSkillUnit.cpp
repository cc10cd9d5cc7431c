// Rally effect: the squad's guns speed up for mDuration; the effect is left behind on the
// road and removed after the same time.
#include "Enemy/InstigateSkillUnit.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Shell/Scheduler.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RunReferee.h"

using Extend::Event::MakeCallback;

void InstigateSkillUnit::Activation() {
    RunReferee* lc = RunReferee::Instance();
    if (RoleBornManager* squad = lc ? lc->mRoleBornManager.Get() : nullptr)
        squad->BoostFireRate(mFireRate, mDuration);
    Scheduler::Instance().AddTimer(mDuration, false, MakeCallback<&InstigateSkillUnit::RecycleSelf>(this));
    transform()->SetParent(nullptr, true);
}

void InstigateSkillUnit::RecycleSelf() {
    RecycleEffect();
}

void InstigateSkillUnit::OnDisable() {
    Scheduler::Instance().RemoveTimer(MakeCallback<&InstigateSkillUnit::RecycleSelf>(this));
}
