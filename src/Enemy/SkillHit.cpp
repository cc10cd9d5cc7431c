// Skill damage on zombies, columns and cubes.
#include "Enemy/SkillHit.h"

#include "Enemy/RoleTarget.h"
#include "Enemy/Zombie.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vector3.h"
#include "Player/PlayerData.h"
#include "Squad/CubeUnit.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RunReferee.h"

#include <algorithm>

// Applies skill damage by the kind of target. Scaled multiplies by the damage level, taken as at
// least 1, in 64 bits and caps the result at INT32_MAX: 40 at level 3 gives 120. Hit then tries
// zombie, column and cube in turn, and its result tells whether the target was of such a kind, not
// whether it lost health.
int32_t SkillHit::Scaled(int32_t damage) {
    const int64_t level = std::max<int64_t>(1, static_cast<int32_t>(PlayerData::Instance().DamageLv));
    return static_cast<int32_t>(std::min<int64_t>(damage * level, INT32_MAX));
}

// The tag is read on the touched object itself but the Zombie is looked for up its parents, so a
// tagged child collider leads to its owner.
Zombie* SkillHit::ZombieOf(GameObject* target) {
    return target && target->CompareTag("Enemy") ? target->GetComponentInParent<Zombie>() : nullptr;
}

bool SkillHit::Hit(GameObject* target, int32_t damage) {
    if (!target) return false;
    if (Zombie* zombie = ZombieOf(target)) {
        if (zombie->mState() == EnemyState::Searching) zombie->OnDamage(damage);
        return true;
    }
    if (target->CompareTag("Obstacle")) {
        auto* column = target->GetComponent<RoleTarget>();
        if (!column) return false;
        // A broken column still counts as a match, but gets no second effect.
        if (column->IsFracture()) return true;
        RunReferee* lc = RunReferee::Instance();
        GameData* data = lc ? lc->mGameData.Get() : nullptr;
        GamePools* pools = GamePools::Instance();
        // The effect is optional: without data, pools or a template only the visual is skipped,
        // and the damage below still lands.
        if (data && pools && data->RoleTargetEffect)
            if (GameObject* fx = pools->Spawn(data->RoleTargetEffect, data->EffectParent.Get())) {
                fx->transform()->SetPosition(target->transform()->position() + Vector3(0, 1.5f, -1));
                fx->SetActive(true);
            }
        column->OnDamage(damage);
        return true;
    }
    if (target->CompareTag("Cube")) {
        if (auto* cube = target->GetComponent<CubeUnit>()) cube->Damage(damage);
        return true;
    }
    return false;
}
