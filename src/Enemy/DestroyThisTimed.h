// Destroys its object `destroyTime` seconds after it starts (at once when not positive).
#pragma once

#include "Platform/Core/Component.h"

class DestroyThisTimed : public Component {
public:
    DestroyThisTimed() { SkipFrameCallbacks(); }

    float destroyTime = 1;

    void Start() override;
};
