// Skill effects come from the level's pools; one made outside them is destroyed when done.
#include "Enemy/SkillBase.h"

#include "Platform/Core/GameObject.h"
#include "Squad/GamePools.h"
#include "Squad/PoolMember.h"

void SkillBase::RecycleEffect() {
    GamePools* pools = GamePools::Instance();
    auto* member = GetComponent<PoolMember>();
    if (pools && member && !member->myPool.expired())
        pools->Despawn(gameObject());
    else
        Object::Destroy(gameObject());
}
