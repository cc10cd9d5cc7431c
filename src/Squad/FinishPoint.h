// The end of the road: the first squad object to enter ends the road, once per activation.
#pragma once

#include "Platform/Core/Component.h"

class FinishPoint : public Component {
public:
    FinishPoint() { SkipFrameCallbacks(); }

    bool isTrigger = false;

    void OnEnable() override { isTrigger = false; }
    void OnTriggerEnter(Collider* other) override;
};
