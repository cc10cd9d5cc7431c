// What the squad's bullet does to zombies, columns and cubes.
#include "Squad/NormalBullet.h"

#include "Balance/CommonFunction.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/Zombie.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TrailRenderer.h"
#include "Squad/CubeUnit.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RunReferee.h"

#include <cmath>

namespace {
GameData* LevelData() {
    RunReferee* lc = RunReferee::Instance();
    return lc ? lc->mGameData.Get() : nullptr;
}
} // namespace

int32_t NormalBullet::CubeDamage(int32_t damage, int32_t d) {
    // The division is in whole numbers and drops the remainder; d of -2 would divide by zero, so
    // damage is then used as it is. For damage 100 and d 3, perLevel is 20, and the root of 40,
    // about 6.3, is cut to 6.
    const int32_t perLevel = (d + 2) != 0 ? damage / (d + 2) : damage;
    return static_cast<int32_t>(std::sqrt(2.0 * static_cast<double>(perLevel)));
}

void NormalBullet::StartMove() {
    // A reused bullet still holds the trail of its last flight, which would otherwise be drawn as
    // a streak from there to the new launch point.
    if (TrailRenderer* trail = mTrailRenderer.Get()) trail->Clear();
    BulletUnitBase::StartMove();
}

void NormalBullet::ShowEffect(const Template* effect, const Vector3& at) {
    GameData* data = LevelData();
    GamePools* pools = GamePools::Instance();
    if (!effect || !data || !pools) return;
    GameObject* fx = pools->Spawn(effect, data->EffectParent.Get());
    if (!fx) return;
    // Spawn gives an inactive instance, so it is placed before it is switched on and never shows
    // at its old position.
    fx->transform()->SetPosition(at);
    fx->SetActive(true);
}

void NormalBullet::OnTriggerEnter(Collider* other) {
    GameObject* hit = other->gameObject();
    if (hit->CompareTag("Enemy")) {
        auto* zombie = hit->GetComponentInParent<Zombie>();
        // The damage is copied before RecycleSelf hands the bullet back to the pool, so the hit
        // does not depend on the bullet's state afterwards. A zombie already in the Die state
        // still uses up the bullet but takes nothing.
        const int32_t damage = mDamage;
        RecycleSelf();
        if (zombie && zombie->mState() != EnemyState::Die) zombie->OnDamage(damage);
    } else if (hit->CompareTag("Obstacle")) {
        auto* column = hit->GetComponent<RoleTarget>();
        if (column && !column->IsFracture()) {
            const Vector3 me = transform()->position();
            GameData* data = LevelData();
            // The burst takes x and y from the bullet but its depth from the column, so it sits at
            // a fixed distance from the column however deep the bullet got. A column at z 30 with
            // an offset of 0.5 puts it at 29.5.
            ShowEffect(data ? data->RoleTargetEffect : nullptr,
                       Vector3(me.x, me.y, hit->transform()->position().z - RoleTargetoffset.z));
            column->OnDamage(mDamage);
        }
        // The bullet ends here even when the column is already fractured or the object has no
        // RoleTarget.
        RecycleSelf();
    } else if (hit->CompareTag("Cube")) {
        // A swept bullet carries only its trigger, so cubes are met here as well as by
        // collision; the first contact consumes the bullet and the other never comes.
        HitCube(hit, other->attachedRigidbody());
    }
}

void NormalBullet::OnCollisionEnter(const Collision& collision) {
    GameObject* hit = collision.gameObject();
    if (hit && hit->CompareTag("Cube")) HitCube(hit, collision.rigidbody);
}

void NormalBullet::HitCube(GameObject* cube, Rigidbody* body) {
    // Position and damage are both read before the bullet goes back to the pool, and the rest of
    // the method works from these copies.
    const Vector3 me = transform()->position();
    const int32_t damage = CubeDamage(mDamage, CommonFunction::GetDamage());
    RecycleSelf();
    // The velocity is replaced and not added to, so quick hits in a row do not build up speed.
    if (body) body->SetVelocity(impactForce);
    GameData* data = LevelData();
    ShowEffect(data ? data->CubeEffect : nullptr,
               Vector3(me.x, me.y, cube->transform()->position().z - Cubeoffset.z));
    if (auto* unit = cube->GetComponent<CubeUnit>()) unit->Damage(damage);
}
