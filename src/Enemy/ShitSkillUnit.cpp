// Stink-bomb effect: stays with the squad and throws its projectiles on a timer.
#include "Enemy/ShitSkillUnit.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"

void ShitSkillUnit::Activation() {
    StartRoutine(Shoot());
}

Routine ShitSkillUnit::Shoot() {
    co_await WaitForSeconds(mDelayTime);
    const Template* bullet = mBullet.empty() ? nullptr : Resources::LoadTemplate(mBullet);
    if (!bullet && mCount > 0) {
        Log::Errorf("[Enemy] %s: projectile template \"%s\" not found", gameObject()->name.c_str(),
                    mBullet.c_str());
        co_return;
    }
    for (int i = 0; i < mCount; ++i) {
        Transform* t = transform();
        Resources::Instantiate(bullet, t->position(), t->rotation());
        ++_shots;
        co_await WaitForSeconds(mIntervalTime);
    }
}
