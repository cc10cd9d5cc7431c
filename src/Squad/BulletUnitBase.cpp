// Bullet flight: launch velocity, facing along the path, the time-out back to the pool.
#include "Squad/BulletUnitBase.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Rigidbody.h"
#include "Services/SoundManager.h"
#include "Squad/GamePools.h"

Rigidbody* BulletUnitBase::rigidbody() const {
    return _rigidbody.Get();
}

void BulletUnitBase::Reflect(TypeBuilder<BulletUnitBase>& t) {
    t.Field("Speed", &BulletUnitBase::Speed)
        .Field("duration", &BulletUnitBase::duration)
        .Field("mDamage", &BulletUnitBase::mDamage)
        .Field("mAudio", &BulletUnitBase::mAudio)
        .Field("_rigidbody", &BulletUnitBase::_rigidbody);
}

// Call once per launch, after the bullet is placed and turned: the velocity comes from the current
// forward, and only this call arms the time-out.
void BulletUnitBase::StartMove() {
    if (!mAudio.empty())
        if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(mAudio);
    _transform = transform();
    if (Rigidbody* rb = _rigidbody.Get()) rb->SetVelocity(transform()->forward() * Speed);
    // Launched at time 10 with duration 2, it goes back in the first Update at 12 or later.
    _recycleAt = Time::time + duration;
    _flying = true;
}

void BulletUnitBase::RecycleSelf() {
    // Cleared before the despawn, so a later Update cannot return the same object twice.
    _flying = false;
    if (GamePools* pools = GamePools::Instance()) pools->Despawn(gameObject());
}

void BulletUnitBase::Update() {
    if (_flying && Time::time >= _recycleAt) RecycleSelf();
}

void BulletUnitBase::LateUpdate() {
    Rigidbody* rb = _rigidbody.Get();
    Transform* t = _transform.Get();
    if (!rb || !t) return;
    const Vector3 v = rb->velocity();
    // Below a speed of 0.0001, or with no time passing, the look target would all but coincide
    // with the position and give no direction.
    if (v.sqrMagnitude() < 1e-8f || Time::deltaTime <= 0) return;
    t->LookAt(t->position() + v * Time::deltaTime);
}

void BulletUnitBase::OnDisable() {
    // The pending time-out belongs to this flight only.
    _flying = false;
}
