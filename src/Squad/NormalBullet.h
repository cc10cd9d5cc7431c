// The squad's bullet: zombies and columns through its trigger, cubes by collision; every
// such hit consumes it, anything else lets it fly on.
#pragma once

#include "Squad/BulletUnitBase.h"

#include "Platform/Core/Vector3.h"

class Rigidbody;
class Template;
class TrailRenderer;

class NormalBullet : public BulletUnitBase {
public:
    NormalBullet() = default;

    Ref<TrailRenderer> mTrailRenderer;
    const Template* effectObj = nullptr; // not used by the hits
    Vector3 impactForce{0, 0, 1};
    Vector3 Cubeoffset{0, 0, 0.5f};
    Vector3 RoleTargetoffset{0, 0, 1.3f};

    void StartMove() override;
    void OnTriggerEnter(Collider* other) override;
    void OnCollisionEnter(const Collision& collision) override;

    // Cube hit points a bullet of `damage` takes at damage term `d` (about √number).
    [[nodiscard]] static int32_t CubeDamage(int32_t damage, int32_t d);

private:
    void HitCube(GameObject* cube, Rigidbody* body);
    void ShowEffect(const Template* effect, const Vector3& at);
};
