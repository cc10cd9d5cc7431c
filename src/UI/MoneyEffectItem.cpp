/*
 * Takes one coin from falling to homing. SetTarget arms it; then a landing seen in FixedUpdate or
 * a trigger touch calls StartHoming, whose tween ends by destroying the coin.
 */
#include "UI/MoneyEffectItem.h"

#include "Platform/Physics/Rigidbody.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Tween/Tweens.h"

#include <algorithm>

void MoneyEffectItem::SetTarget(Transform* t, const std::string& effect) {
    target = t;
    _effect = effect;
    _transform = transform();
    _rigidbody = GetComponent<Rigidbody>();
    isStart = true;
}

void MoneyEffectItem::FixedUpdate() {
    if (!isStart || isMove || isTrigger) return;
    if (transform()->position().y <= LandedY) {
        isMove = true;
        StartHoming();
    }
}

void MoneyEffectItem::OnTriggerEnter(Collider* /*other*/) {
    StartHoming();
}

void MoneyEffectItem::StartHoming() {
    if (isTrigger) return; // homes once
    isTrigger = true;
    // Physics must rest, or it would pull against the tween.
    if (Rigidbody* body = _rigidbody.Get()) body->Sleep();
    Transform* self = transform();
    Transform* to = target.Get();
    if (!to) return;
    // Only depth sets the time: 15 units take 0.5 seconds, and a target level with or behind the
    // coin gives 0.
    const float seconds = std::max(0.0f, (to->position().z - self->position().z) / HomingSpeed);
    // If the target disappears during the flight, the effect is skipped but the coin is still
    // removed.
    Ref<Transform> goal(to);
    Tweens::Move(self, to->position(), seconds).OnComplete([this, goal] {
        // Bound to this coin's transform: never runs once the coin is gone.
        if (Transform* g = goal.Get(); g && !_effect.empty())
            if (const Template* fx = Resources::LoadTemplate(_effect))
                Resources::Instantiate(fx, g->position() + offset, Quaternion(), nullptr);
        Object::Destroy(gameObject());
    });
}
