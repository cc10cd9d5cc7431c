// A bend of the road: the first sweep of the squad turns the forward root onto mTarget, once.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"

class CameraQuaternionTrigger : public Component {
public:
    CameraQuaternionTrigger() { SkipFrameCallbacks(); }

    bool istrigger = false;
    Ref<Transform> mTarget;

    void OnTriggerEnter(Collider* other) override;
};
