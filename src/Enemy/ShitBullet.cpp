// Stink bomb: an arc from the squad, a burst on the first thing it meets.
#include "Enemy/ShitBullet.h"

#include "Enemy/EnemyRoleManager.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/SkillHit.h"
#include "Enemy/Zombie.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/Resources/Resources.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RunReferee.h"

namespace {
// Flies a bomb in an arc and turns its landing or first contact into one area hit. StartMove
// launches it and measures the road height below; from then on Update watches that height and
// OnTriggerEnter watches for contacts. Both end in Burst, which deals the damage, shows the effect
// and recycles the bomb, and which refuses to run on an inactive object. Without a "Ground" layer
// the mask is 0, so the ray finds no road and only a contact sets the bomb off.
int GroundMask() {
    const int layer = Physics::NameToLayer("Ground");
    return layer >= 0 ? 1 << layer : 0;
}
} // namespace

ShitBullet::ShitBullet() {
    Speed = 10;
    duration = 2;
}

// Path and template change together: an empty path clears the template, and a path that fails to
// load is logged and leaves it null, in which case Burst still hurts but shows nothing.
void ShitBullet::SetBurstEffectPath(std::string path) {
    _burstEffectPath = std::move(path);
    mBurstEffect = _burstEffectPath.empty() ? nullptr : Resources::LoadTemplate(_burstEffectPath);
    if (!_burstEffectPath.empty() && !mBurstEffect)
        Log::Errorf("[Enemy] stink-bomb burst \"%s\" not found", _burstEffectPath.c_str());
}

void ShitBullet::StartMove() {
    // A reused bomb would otherwise draw a streak from where it last flew to the new launch point.
    if (TrailRenderer* trail = mTrailRenderer.Get()) trail->Clear();
    BulletUnitBase::StartMove();
    // The lift is added to the velocity already there, so it has to follow the base launch.
    if (Rigidbody* rb = _rigidbody.Get()) rb->SetVelocity(rb->velocity() + Vector3(0, mLift, 0));
    // The road is not in the bomb's collision layers; it bursts when it comes down to it.
    RaycastHit hit;
    const Vector3 from = transform()->position();
    // The height is taken once, under the launch point, and serves for the whole flight. A miss
    // within 50 units gives -1e9, which the bomb does not reach.
    _groundY = Physics::Raycast(from, Vector3(0, -1, 0), 50, GroundMask(), hit) ? hit.point.y : -1e9f;
}

void ShitBullet::Update() {
    BulletUnitBase::Update();
    // A bomb that is inactive after the base update must not go on to burst.
    if (!gameObject()->activeSelf()) return;
    if (transform()->position().y <= _groundY) Burst(nullptr);
}

void ShitBullet::OnTriggerEnter(Collider* other) {
    GameObject* hit = other ? other->gameObject() : nullptr;
    if (!hit) return;
    if (hit->CompareTag("Enemy") || hit->CompareTag("Cube") ||
        (hit->CompareTag("Obstacle") && hit->GetComponent<RoleTarget>()))
        Burst(hit);
}

void ShitBullet::Burst(GameObject* struck) {
    if (!gameObject()->activeSelf()) return; // one burst per throw
    const Vector3 at = transform()->position();
    const int32_t damage = SkillHit::Scaled(mDamage);
    // A struck zombie is left to the radius loop below; hitting it here as well would hurt it
    // twice.
    if (struck && !SkillHit::ZombieOf(struck)) SkillHit::Hit(struck, damage);
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance()) {
        // Backwards: a zombie that dies leaves the list at its own place.
        auto& zombies = enemies->enemyZombie;
        for (size_t i = zombies.size(); i-- > 0;) {
            // A hit can shorten the list during the walk, so the index is checked again before
            // use.
            if (i >= zombies.size()) continue;
            Zombie* z = zombies[i].Get();
            if (!z) continue;
            const Vector3 d = z->transform()->position() - at;
            // Height is dropped and squares are compared, which saves a root. With a radius of 2.5
            // the limit is 6.25, so a zombie 2 across and 1.5 ahead (4 + 2.25) is just inside.
            if (Vector3(d.x, 0, d.z).sqrMagnitude() <= mRadius * mRadius)
                SkillHit::Hit(z->gameObject(), damage);
        }
    }
    GamePools* pools = GamePools::Instance();
    if (pools && mBurstEffect) {
        RunReferee* lc = RunReferee::Instance();
        GameData* data = lc ? lc->mGameData.Get() : nullptr;
        if (GameObject* fx = pools->Spawn(mBurstEffect, data ? data->EffectParent.Get() : nullptr)) {
            // Anything above -1e8 is a measured road height; the -1e9 mark falls back to the
            // bomb's own height.
            fx->transform()->SetPosition(Vector3(at.x, _groundY > -1e8f ? _groundY : at.y, at.z));
            fx->SetActive(true);
        }
    }
    RecycleSelf();
}
