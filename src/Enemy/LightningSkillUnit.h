// A lightning strike that stays on the road where it was used and removes itself.
#pragma once

#include "Enemy/SkillBase.h"

#include <cstdint>

class LightningSkillUnit : public SkillBase {
public:
    LightningSkillUnit() { SkipFrameCallbacks(); }

    float mDuration = 3;
    int32_t mDamage = 0; // carried by the data; no rule applies it

    void Activation() override;
    void RecycleSelf();
    void OnDisable() override;
};
