// A flying bullet: straight along its facing at `Speed`, back to the pool after `duration`
// or on its first hit (the hits are the derived bullet's).
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Resources/TypeRegistry.h"

#include <cstdint>
#include <string>

class Rigidbody;
class Transform;

class BulletUnitBase : public Component {
public:
    BulletUnitBase() = default;

    float Speed = 40;
    float duration = 1.5f;
    int32_t mDamage = 0;
    std::string mAudio; // optional launch sound name

    [[nodiscard]] Rigidbody* rigidbody() const;

    // Launch: the optional sound, velocity along its facing at Speed, back to the pool after
    // `duration`. RecycleSelf returns it to the pool at once.
    virtual void StartMove();
    virtual void RecycleSelf();

    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<BulletUnitBase>& t);

protected:
    Ref<Rigidbody> _rigidbody;
    Ref<Transform> _transform;

private:
    // Time-out kept as a deadline, not a routine: launching allocates nothing.
    float _recycleAt = 0;
    bool _flying = false;
};
