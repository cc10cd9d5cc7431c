// A lightning storm that stays on the road where it was used: every mStrikeInterval seconds
// it strikes whatever stands inside its trigger (zombies in the fight, unbroken columns, cubes), then
// removes itself after mDuration.
#pragma once

#include "Enemy/SkillBase.h"
#include "Platform/Core/Ref.h"

#include <cstdint>
#include <vector>

class GameObject;
class ParticleBurst;

class LightningSkillUnit : public SkillBase {
public:
    LightningSkillUnit();

    float mDuration = 3;
    int32_t mDamage = 0;          // per strike, grown with the damage level
    float mStrikeInterval = 0.5f; // seconds between strikes; the first comes at once
    float mFlashTime = 0.15f;     // how long the bolt shows at each strike
    Ref<GameObject> mBolt;        // shown at each strike
    Ref<ParticleBurst> mSparks;   // replayed at each strike

    void Activation() override;
    void RecycleSelf();
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    // Strikes everything inside now (also what the timer does).
    void Strike();
    [[nodiscard]] int strikes() const { return _strikes; }

private:
    std::vector<Ref<GameObject>> _inside; // what stands in the strike area, as the trigger saw it
    float _nextStrike = 0;
    float _flashUntil = 0;
    int _strikes = 0;
    bool _active = false;
};
