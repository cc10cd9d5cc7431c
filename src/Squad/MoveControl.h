// Slides the lateral root sideways by the displacement the input asks for, clamped to the road.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vector3.h"

class MoveControl : public Component {
public:
    float RoadWidth = 10;
    float _xDelta = 0;
    Ref<Transform> mTargetTransform;
    bool _isMove = false;
    Vector3 tmpPos{};

    void Start() override;
    void Update() override;

    void OnStart() {
        _xDelta = 0;
        _isMove = true;
    }
    void OnStop() {
        _xDelta = 0;
        _isMove = false;
    }
    void SetMoveDeltaX(float x) { _xDelta = x; }

    // Largest |x| the lateral root may take: half the road less the controller's margin.
    [[nodiscard]] float Limit() const;
};
