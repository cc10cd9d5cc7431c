// A truck that leaves the squad and drives straight ahead until its time is up, pushing
// through what it meets: columns break, obstacles and cubes are thrown aside, zombies in the
// fight take its damage.
#pragma once

#include "Enemy/SkillBase.h"
#include "Platform/Core/Ref.h"

#include <cstdint>

class Rigidbody;

class TruckSkillTrigger : public SkillBase {
public:
    TruckSkillTrigger() { SkipFrameCallbacks(); }

    float mSpeed = 20;
    float mDuration = 3;
    int32_t mDamage = 0;   // to each column and zombie met, grown with the damage level
    float mThrowSpeed = 8; // speed a thrown obstacle or cube leaves at, sideways and up
    Ref<Rigidbody> _rigidbody;

    void Activation() override;
    void RecycleSelf();
    void OnDisable() override;
    void OnTriggerEnter(Collider* other) override;

    [[nodiscard]] int hits() const { return _hits; }

private:
    void Throw(GameObject* obstacle, Rigidbody* body);

    Ref<Transform> _transform;
    int _hits = 0;
};
