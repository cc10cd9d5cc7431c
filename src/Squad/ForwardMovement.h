// Carries the squad down the road: the forward root advances along its own facing at a fixed
// speed, and turns onto a bend's target over 2 s.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"

class ForwardMovement : public Component {
public:
    float MoveSpeed = 5;
    Ref<Transform> _transform;
    bool _isMove = false;

    [[nodiscard]] Transform* mTarget() const { return _transform.Get(); }

    void Awake() override;
    void Update() override;

    void OnStart() { _isMove = true; }
    void OnStop() { _isMove = false; }
    // Turn and re-place the root onto `target` (rotation and position tweened together).
    void DoRotation(Transform* target);
    // Lost run: drop every running tween on the root and stop.
    void GameFail();
};
