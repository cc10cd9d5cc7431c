// One soldier's gun: fires a pooled bullet from its fire point once per interval while on.
// The interval comes from the stored fire-rate level; the damage is set by the soldier.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Resources/FieldCodec.h"

#include <cstdint>
#include <string>

class Template;
class Transform;

class WeaponUnit : public Component {
public:
    WeaponUnit() = default;

    int32_t mID = 0;
    int32_t mDamage = 0;
    std::string mSound; // sound name of this gun
    std::string mRunAniParameterName = "Run";
    std::string mIdleFireAniParameterName = "IdleFire";
    Ref<Transform> FirePosition;
    const Template* bulletobj = nullptr;

    [[nodiscard]] float shootSpeed() const { return _shootSpeed; }
    [[nodiscard]] bool isShooting() const { return _beginShoot; }
    [[nodiscard]] float lastShotTime() const { return _time; }
    [[nodiscard]] int shotCount() const { return _shotCount; }
    // Template path of the bullet; setting it loads the template (logged when missing).
    [[nodiscard]] std::string bulletPath() const { return _bulletPath; }
    void SetBulletPath(std::string path);

    // Interval = the stored shoot speed of the profile, clamped into 0..1 s.
    void ShootSpeed();
    // Reads the interval and fires at once.
    void StartShoot();
    // First shot due at once.
    void BeginShoot();
    // Reads the interval and starts firing after `time` seconds, replacing a start still waiting.
    void StartShoot(float time);
    // Stops firing, a start still waiting included.
    void StopShoot();
    // Seconds until the next shot would be due, at least 0.
    [[nodiscard]] float GetNextTime() const;
    // The interval in force now: the stored one, shortened while the squad is rallied.
    [[nodiscard]] float CurrentInterval() const;
    // One pooled bullet from the fire point with this gun's damage; nothing without the bullet
    // template, the fire point or the pools.
    void DoShoot();

    void OnEnable() override;
    void Update() override;

private:
    Routine BeginShootAfter(float time);

    float _shootSpeed = 0.5f;
    bool _beginShoot = false;
    float _time = 0;
    std::string _bulletPath;
    RoutineHandle _delayed;
    int _shotCount = 0;
};
