// One soldier: squad member or captive. Its number picks body, gun and damage; it runs and
// fires, collects captives and coins, dies on obstacles and edges, fights at the finish.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Tween/Tween.h"
#include "Squad/RoleState.h"

#include <cstdint>
#include <string>
#include <string_view>

class RoleCom;
class Transform;
class WeaponUnit;
class Zombie;

class RoleUnit : public Component {
public:
    RoleUnit();

    Ref<Transform> mVictoryEffect;
    std::string currentAniName = "Idle";
    Ref<Transform> zombieTargetTran;
    ::Tween tween;           // the running slot tween
    Vector3 pos{0, 0.6f, 0}; // merge effect offset

    [[nodiscard]] int32_t mNumber() const { return _currentNumber; }
    [[nodiscard]] float GetRealityX() const { return _realityX; }
    [[nodiscard]] RoleState mRoleState() const { return _roleState; }
    [[nodiscard]] RoleCom* roleCom() const;
    [[nodiscard]] WeaponUnit* weaponUnit() const;
    [[nodiscard]] Zombie* zombieTarget() const;

    void Init(int32_t number);
    void ChangeNumber(int32_t number);
    void ForceUpNumber(int32_t number);
    void DoChangeModle();
    void DoChangeGun();
    void SetWeaponDamage();
    void SetNumber();
    // true: back label (squad member); false: front label (captive).
    void SetTexNunberActive(bool state);
    // Layer and tag on the soldier object and its direct children only.
    void DoChangeLayerAndTag(std::string_view layer, std::string_view tag);
    void ChangeState(RoleState roleState);
    void DoRuning();
    void DoActivation();
    void UpdatePosx();
    void DOLocalRotate();
    void SetOffsetX(float offsetX);
    void SetInitRealityX(float x) { _realityX = x; }
    // Survivor of a merge: number doubled, new model 0.1 s later.
    void Domerge();
    // Absorbed by a merge: slides to `x`, then leaves the squad and the scene.
    void DoMerged(float x);
    void PlayIdle();
    void PlayRun();
    void PlayIdleFire();
    void PlayWin();
    // Gun off; back to the pool now or after the body has fallen.
    void PlayDie(bool immediately);
    void PlayImpact();
    void PlayDrop(const Vector3& dir);
    void PlayVictoryEffect();
    void PlayMergeEffect();
    void OnGameStart();
    void OnGameEnd();
    void OnIdleFire();
    void OnChangeZombie(Zombie* zombie);
    void OnRoadFinish(Transform* target);
    void GetZombieTarget();
    void LookAtZombie();
    void LookAtWinTarget();

    void OnTriggerEnter(Collider* other) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void ResetAction();
    void ResetTrigger();
    void SetAniTrigger(std::string_view name);
    void StopGun();
    void DestroyGun();
    // A gun for the current number under the gun point; silent until started.
    void BuildGun(std::string_view weaponModel);
    Routine MergeAnim();
    Routine RecycleAfter(float seconds);

    Ref<RoleCom> _roleCom;
    Ref<WeaponUnit> _weaponUnit;
    RoleState _roleState = RoleState::None;
    int32_t _currentNumber = 2;
    Ref<Zombie> _zombieTarget;
    float _realityX = 0;
    int32_t _shownNumber = INT32_MIN; // labels are rewritten only when the number changes
};
