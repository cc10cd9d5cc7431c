// Forward run of the squad and the bend turn.
#include "Squad/ForwardMovement.h"

#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"

void ForwardMovement::Awake() {
    _transform = transform();
}

void ForwardMovement::Update() {
    if (!_isMove) return;
    // Local space: the squad always runs the way the root faces, bends included.
    transform()->Translate(Vector3::forward() * (MoveSpeed * Time::deltaTime), false);
}

void ForwardMovement::DoRotation(Transform* target) {
    if (!target) return;
    Transform* self = transform();
    Tweens::Rotate(self, target->rotation(), 2.0f);
    _isMove = false;
    Ref<ForwardMovement> me = this;
    Tweens::Move(self, target->position(), 2.0f).SetEase(Ease::Linear).OnComplete([me] {
        if (ForwardMovement* m = me.Get()) m->_isMove = true;
    });
}

void ForwardMovement::GameFail() {
    Tweens::Kill(transform(), false);
    _isMove = false;
}
