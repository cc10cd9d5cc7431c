// Trails the forward root late in the frame: x exactly, z at the recorded offset, height kept.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vector3.h"

class CameraFollow : public Component {
public:
    Ref<Transform> target;
    float mSpeed = 1.5f;
    Vector3 Offset{};
    bool _startFollow = false;
    Ref<Transform> _transform;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void OnStart() { _startFollow = true; }
    void OnStop() { _startFollow = false; }
    // Follows `newTarget` from where the camera stands now (the offset is taken now).
    void OnSetTarget(Transform* newTarget);
    // Re-centre on the road: local x to 0 over 1 s.
    void DoCameraMoveY();
};
