// One coin of a money burst: once it lands (or something touches it) it flies to its target,
// leaves an effect there and removes itself.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

#include <string>

class Rigidbody;

class MoneyEffectItem : public Component {
public:
    static constexpr float HomingSpeed = 30; // world units of depth per second
    static constexpr float LandedY = 0.01f;

    Ref<Transform> target;
    Vector3 offset{0, 1.5f, 0.5f};

    // Arms the coin: it will home on `t` and show the effect template `effect` on arrival.
    void SetTarget(Transform* t, const std::string& effect);
    void FixedUpdate() override;
    void OnTriggerEnter(Collider* other) override;

    [[nodiscard]] bool homing() const { return isTrigger; }

private:
    void StartHoming();

    std::string _effect;
    Ref<Transform> _transform;
    bool isTrigger = false;
    bool isStart = false;
    bool isMove = false;
    Ref<Rigidbody> _rigidbody;
};
