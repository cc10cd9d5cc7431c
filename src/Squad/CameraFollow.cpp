// Follow camera: tracks x exactly, eases z toward the recorded offset, keeps its height.
#include "Squad/CameraFollow.h"

#include "Platform/Core/Mathf.h"
#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"

void CameraFollow::Awake() {
    _transform = transform();
}

void CameraFollow::Start() {
    if (Transform* t = target.Get()) Offset = transform()->position() - t->position();
}

void CameraFollow::OnSetTarget(Transform* newTarget) {
    target = newTarget;
    if (newTarget) Offset = transform()->position() - newTarget->position();
}

void CameraFollow::LateUpdate() {
    if (!_startFollow) return;
    Transform* t = target.Get();
    if (!t) return;
    Transform* self = transform();
    const Vector3 cam = self->position();
    const Vector3 tp = t->position();
    const Vector3 goal(tp.x, cam.y, tp.z + Offset.z);
    // Both x and z close the same fraction of their gap each frame; y has no gap because the goal
    // reuses the camera's own height. With mSpeed 1.5 and a 0.02 s frame, k is 0.03, so 3% of the
    // remaining distance is covered. The clamp to 1 stops a long frame from overshooting the goal.
    const float k = Mathf::Clamp01(Time::deltaTime * mSpeed);
    self->SetPosition(cam + (goal - cam) * k);
}

void CameraFollow::DoCameraMoveY() {
    Tweens::LocalMoveX(transform(), 0.0f, 1.0f).SetEase(Ease::Linear);
}
