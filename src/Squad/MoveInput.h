// Turns the first finger's horizontal drag into a sideways displacement for MoveControl:
// pixels moved since the previous frame times one factor, no smoothing.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

class MoveControl;

class MoveInput : public Component {
public:
    float InputRatio = 1; // full-screen swipes per RoadWidth
    bool _isActive = false;
    bool _isControl = false;
    bool _isLevelStart = false;
    float _roadWidth = 0;
    Vector3 _mouseDownPos{};
    float _moveFactor = 0;
    float _moveDeltaX = 0;
    Ref<MoveControl> _moveControl;

    ~MoveInput() override;
    void Awake() override;
    void Update() override;

    // New level: input off until one frame has passed.
    void OnInit();
    void OnStart() { _isLevelStart = true; }
    // Input off until the next start; a drag under way is dropped.
    void OnStop();
    // Hands the sideways displacement `x` to MoveControl.
    void MoveX(float x);

private:
    void Activate();
};
