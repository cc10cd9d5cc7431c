// Truck effect: leaves the squad, drives along its own forward axis, removed after its time.
// It passes through everything; what it touches is broken, thrown or run over.
#include "Enemy/TruckSkillTrigger.h"

#include "Enemy/RoleTarget.h"
#include "Enemy/SkillHit.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Tween/Tweens.h"
#include "Shell/Scheduler.h"

#include <algorithm>
#include <vector>

using Extend::Event::MakeCallback;

void TruckSkillTrigger::Activation() {
    transform()->SetParent(nullptr, true);
    _transform = transform();
    _hits = 0;
    if (Rigidbody* body = _rigidbody.Get()) body->SetVelocity(_transform->forward() * mSpeed);
    Scheduler::Instance().AddTimer(mDuration, false, MakeCallback<&TruckSkillTrigger::RecycleSelf>(this));
}

void TruckSkillTrigger::RecycleSelf() {
    RecycleEffect();
}

void TruckSkillTrigger::OnDisable() {
    Scheduler::Instance().RemoveTimer(MakeCallback<&TruckSkillTrigger::RecycleSelf>(this));
}

void TruckSkillTrigger::OnTriggerEnter(Collider* other) {
    GameObject* hit = other ? other->gameObject() : nullptr;
    if (!hit) return;
    auto* column = hit->CompareTag("Obstacle") ? hit->GetComponent<RoleTarget>() : nullptr;
    if (column) {
        // Nothing stands in a truck's way: the column breaks whatever health it has left.
        SkillHit::Hit(hit, std::max(SkillHit::Scaled(mDamage), column->number()));
        ++_hits;
    } else if (SkillHit::ZombieOf(hit)) {
        SkillHit::Hit(hit, SkillHit::Scaled(mDamage));
        ++_hits;
    } else if (hit->CompareTag("Cube")) {
        SkillHit::Hit(hit, SkillHit::Scaled(mDamage));
        Throw(hit, other->attachedRigidbody());
        ++_hits;
    } else if (hit->CompareTag("Obstacle")) {
        Throw(hit, nullptr);
        ++_hits;
    }
}

void TruckSkillTrigger::Throw(GameObject* obstacle, Rigidbody* body) {
    Transform* me = _transform.Get() ? _transform.Get() : transform();
    Transform* t = obstacle->transform();
    // Away from the truck's middle line, so the pieces clear the road the squad follows.
    const float side = Vector3::Dot(t->position() - me->position(), me->right()) >= 0 ? 1.0f : -1.0f;
    const Vector3 away = me->right() * side + Vector3(0, 0.6f, 0) + me->forward() * 0.5f;
    if (body && !body->isKinematic()) {
        body->SetVelocity(away * mThrowSpeed);
        return;
    }
    // A fixed obstacle: nothing kills on it any more; it flies off and is put away.
    std::vector<Collider*> colliders;
    obstacle->GetComponentsInChildren(colliders, false);
    for (Collider* c : colliders)
        c->SetEnabled(false);
    const float time = 0.5f;
    Tweens::Move(t, t->position() + away * (mThrowSpeed * time), time);
    Tweens::Rotate(t, t->eulerAngles() + Vector3(0, 0, 90 * side), time)
        .OnComplete([ref = Ref<GameObject>(obstacle)] {
            if (GameObject* go = ref.Get()) go->SetActive(false);
        });
}
