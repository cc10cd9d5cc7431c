// The projectile of the stink-bomb skill: thrown forward and up, it bursts on the first
// zombie, column, cube or patch of ground it meets, hurting every fighting zombie within
// mRadius and the column or cube it struck. Pooled like the squad's bullets.
#pragma once

#include "Squad/BulletUnitBase.h"

#include <cstdint>
#include <string>

class Template;
class TrailRenderer;

class ShitBullet : public BulletUnitBase {
public:
    ShitBullet();

    Ref<TrailRenderer> mTrailRenderer;
    float mLift = 3;                        // upward launch speed, so the bomb flies in an arc
    float mRadius = 2.5f;                   // zombies within this distance of the burst are hurt
    const Template* mBurstEffect = nullptr; // pooled effect shown where it bursts

    [[nodiscard]] std::string burstEffectPath() const { return _burstEffectPath; }
    void SetBurstEffectPath(std::string path);

    void StartMove() override;
    void OnTriggerEnter(Collider* other) override;
    void Update() override;

    // Bursts where it is now: hurts what is around and goes back to the pool.
    void Burst(GameObject* struck);

private:
    std::string _burstEffectPath;
    float _groundY = -1e9f; // the road under the throw, found at launch
};
