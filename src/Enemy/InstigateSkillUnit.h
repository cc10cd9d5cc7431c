// A rallying effect: the whole squad fires faster while it lasts. The effect itself stays on
// the road where it was used and removes itself.
#pragma once

#include "Enemy/SkillBase.h"

class InstigateSkillUnit : public SkillBase {
public:
    InstigateSkillUnit() { SkipFrameCallbacks(); }

    float mDuration = 5;
    float mFireRate = 2; // every gun fires this many times as often while the rally lasts

    void Activation() override;
    void RecycleSelf();
    void OnDisable() override;
};
