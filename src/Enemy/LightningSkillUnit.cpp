// Lightning effect: left behind on the road, strikes what its trigger holds on a timer and is
// removed after its duration.
#include "Enemy/LightningSkillUnit.h"

#include "Enemy/SkillHit.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/ParticleBurst.h"
#include "Shell/Scheduler.h"

#include <algorithm>

using Extend::Event::MakeCallback;

namespace {
// A storm seldom covers more than the horde's front rows; more only grows the list once.
constexpr size_t kExpectedInside = 32;

// The object a strike acts on: the zombie or column a touched collider belongs to.
GameObject* Target(Collider* other) {
    GameObject* go = other ? other->gameObject() : nullptr;
    if (!go) return nullptr;
    if (go->CompareTag("Enemy") || go->CompareTag("Obstacle") || go->CompareTag("Cube")) return go;
    return nullptr;
}
} // namespace

LightningSkillUnit::LightningSkillUnit() {
    _inside.reserve(kExpectedInside);
}

void LightningSkillUnit::Activation() {
    Scheduler::Instance().AddTimer(mDuration, false, MakeCallback<&LightningSkillUnit::RecycleSelf>(this));
    transform()->SetParent(nullptr, true);
    _active = true;
    _strikes = 0;
    // The trigger reports what stands inside at the next physics step: strike right after it.
    _nextStrike = Time::time;
}

void LightningSkillUnit::RecycleSelf() {
    RecycleEffect();
}

void LightningSkillUnit::OnEnable() {
    _inside.clear();
    if (GameObject* bolt = mBolt.Get()) bolt->SetActive(false);
}

void LightningSkillUnit::OnDisable() {
    Scheduler::Instance().RemoveTimer(MakeCallback<&LightningSkillUnit::RecycleSelf>(this));
    _active = false;
    _inside.clear();
}

void LightningSkillUnit::OnTriggerEnter(Collider* other) {
    if (GameObject* go = Target(other)) _inside.emplace_back(go);
}

void LightningSkillUnit::OnTriggerExit(Collider* other) {
    GameObject* go = Target(other);
    auto it = std::find_if(_inside.begin(), _inside.end(),
                           [go](const Ref<GameObject>& r) { return r.Get() == go; });
    if (it != _inside.end()) _inside.erase(it);
}

void LightningSkillUnit::Update() {
    if (GameObject* bolt = mBolt.Get(); bolt && bolt->activeSelf() && Time::time >= _flashUntil)
        bolt->SetActive(false);
    if (!_active || Time::time < _nextStrike) return;
    _nextStrike = Time::time + std::max(mStrikeInterval, 0.05f);
    Strike();
}

void LightningSkillUnit::Strike() {
    ++_strikes;
    _flashUntil = Time::time + mFlashTime;
    if (GameObject* bolt = mBolt.Get()) bolt->SetActive(true);
    if (ParticleBurst* sparks = mSparks.Get()) sparks->Play();
    const int32_t damage = SkillHit::Scaled(mDamage);
    // A hit can end a zombie or break a column; neither changes this list during the walk.
    for (size_t i = 0; i < _inside.size(); ++i)
        SkillHit::Hit(_inside[i].Get(), damage);
}
