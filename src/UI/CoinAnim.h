// A burst of physical coins (a column that breaks, a zombie that falls): copies of a coin body
// fly out of the object with random velocities on the next physics step, and coins that fell
// off the world are put to sleep.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

#include <string>
#include <vector>

class Rigidbody;

class CoinAnim : public Component {
public:
    std::string Coin; // template path of one coin body
    int Count = 0;
    float AngularSpeed = 20;
    Vector3 MeleeForceMin{-3, 0, -3};
    Vector3 MeleeForceMax{3, 5, 3};
    Vector3 RangedForceMin{-3, 3, -3};
    Vector3 RangedForceMax{3, 10, 3};

    // Launches the coins (made on first use); a ranged weapon throws them higher.
    void PlayAnim(bool isRangedWeapon);
    void FixedUpdate() override;

    [[nodiscard]] const std::vector<Ref<Rigidbody>>& bodies() const { return _rigidbodies; }

private:
    std::vector<Ref<Rigidbody>> _rigidbodies;
    Vector3 _force0;
    Vector3 _force1;
    bool _playEffect = false;
};

// Random point inside the unit sphere from the game's generator.
[[nodiscard]] Vector3 RandomInsideUnitSphere();
