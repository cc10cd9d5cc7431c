// A burst of coins that home on a target: a random number of coin bodies are launched from the
// object on the next physics step, each carrying a MoneyEffectItem aimed at the target.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

#include <string>
#include <vector>

class Rigidbody;

class MoneyEffect : public Component {
public:
    std::string SourceObject; // template path of a coin body with a MoneyEffectItem
    std::string mGetEffect;   // template path of the arrival effect
    int MaxCount = 0;
    int MinCount = 0;
    float AngularSpeed = 20;
    Vector3 RangedForceMin{-3, 3, -3};
    Vector3 RangedForceMax{3, 10, 3};

    // Makes MinCount..MaxCount-1 coins aimed at `target` and launches them next physics step.
    void PlayAnim(Transform* target);
    void FixedUpdate() override;

    [[nodiscard]] const std::vector<Ref<Rigidbody>>& bodies() const { return _rigidbodies; }

private:
    std::vector<Ref<Rigidbody>> _rigidbodies;
    bool _playEffect = false;
};
