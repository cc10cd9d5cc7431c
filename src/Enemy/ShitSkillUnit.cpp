// Stink-bomb effect: stays with the squad and throws its pooled projectiles on a timer.
#include "Enemy/ShitSkillUnit.h"

#include "Enemy/ShitBullet.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RunReferee.h"

// Throws a timed series of projectiles. Activation starts Shoot, which waits, loads the template
// once and calls Throw for each shot. Throw takes an object from the pools, or makes one when
// there are none, and launches it from where this effect stands at that moment, so the shots
// follow the squad.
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
    // With the default values the five throws come 0.2, 0.5, 0.8, 1.1 and 1.4 s after activation.
    for (int i = 0; i < mCount; ++i) {
        Throw(bullet);
        co_await WaitForSeconds(mIntervalTime);
    }
}

void ShitSkillUnit::Throw(const Template* bullet) {
    // Counted before the spawn, so shotsFired() includes a throw that produced no object.
    ++_shots;
    GamePools* pools = GamePools::Instance();
    RunReferee* lc = RunReferee::Instance();
    GameData* data = lc ? lc->mGameData.Get() : nullptr;
    GameObject* go = pools ? pools->Spawn(bullet, data ? data->BulletParent.Get() : nullptr)
                           : Resources::Instantiate(bullet, nullptr);
    if (!go) return;
    Transform* t = transform();
    // The place must be set before StartMove, which casts its ground ray from the bomb's position.
    go->transform()->SetPositionAndRotation(t->position(), t->rotation());
    go->SetActive(true);
    if (auto* bomb = go->GetComponent<ShitBullet>()) bomb->StartMove();
}
