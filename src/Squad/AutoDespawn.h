// Returns its object to GamePools a set time after it became active (hit and merge effects).
#pragma once

#include "Platform/Core/Component.h"

class AutoDespawn : public Component {
public:
    float delaytime = 1.0f;

    AutoDespawn() { SkipFrameCallbacks(); }
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void SelfDespawn();
};
