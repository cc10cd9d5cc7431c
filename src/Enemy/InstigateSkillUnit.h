// A rallying effect that stays on the road where it was used and removes itself.
#pragma once

#include "Enemy/SkillBase.h"

class InstigateSkillUnit : public SkillBase {
public:
    InstigateSkillUnit() { SkipFrameCallbacks(); }

    float mDuration = 5;

    void Activation() override;
    void RecycleSelf();
    void OnDisable() override;
};
