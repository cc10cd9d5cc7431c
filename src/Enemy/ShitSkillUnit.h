// Throws a series of projectiles from the squad: a delay, then mCount shots mIntervalTime apart.
#pragma once

#include "Enemy/SkillBase.h"

#include <cstdint>
#include <string>

class Template;

class ShitSkillUnit : public SkillBase {
public:
    ShitSkillUnit() { SkipFrameCallbacks(); }

    std::string mBullet; // projectile template path
    int32_t mCount = 5;
    float mIntervalTime = 0.3f;
    float mDelayTime = 0.2f;

    void Activation() override;

    [[nodiscard]] int shotsFired() const { return _shots; }

private:
    Routine Shoot();
    void Throw(const Template* bullet);
    int _shots = 0;
};
