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

    // Takes `number`, dresses for it and shows the back label.
    void Init(int32_t number);
    // Take `number` and dress for it again.
    void ChangeNumber(int32_t number);
    void ForceUpNumber(int32_t number);
    // Body and gun again from the pools, as SkinManager dresses the current number (a missing
    // template is logged and leaves that part off); a running gun keeps its rhythm.
    void DoChangeModle();
    // Only the gun again; the new one stays silent until started.
    void DoChangeGun();
    // Gun damage = number x (CommonFunction::GetDamage() + 2) / 2.
    void SetWeaponDamage();
    // Writes the number on both labels when it changed.
    void SetNumber();
    // true: back label (squad member); false: front label (captive).
    void SetTexNunberActive(bool state);
    // Layer and tag on the soldier object and its direct children only.
    void DoChangeLayerAndTag(std::string_view layer, std::string_view tag);
    // Enters the state and plays what goes with it; the state it is in already does nothing.
    void ChangeState(RoleState roleState);
    // Run animation; the gun (built when missing) starts 0.12 s later.
    void DoRuning();
    // A joined captive: runs, shows its back label, slides to its slot and turns forward.
    void DoActivation();
    // Slides to its slot's x in 0.1 s, replacing a slide under way.
    void UpdatePosx();
    void DOLocalRotate();
    // Shifts its slot by offsetX and slides there.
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
    // Hit by an obstacle / off the road's edge: out of the squad (RemoveSoldier), the ragdoll
    // bursts / is thrown along `dir`, back to the pool RoleDieRecycleTime later.
    void PlayImpact();
    void PlayDrop(const Vector3& dir);
    void PlayVictoryEffect();
    void PlayMergeEffect();
    // The squad's events: start running and firing (unless running already); gun off and
    // celebrate facing the finish's look target; at the finish, pick a zombie and fire at once
    // at the stored rate; pick again when `zombie` was its target.
    void OnGameStart();
    void OnGameEnd();
    void OnIdleFire();
    void OnChangeZombie(Zombie* zombie);
    // Gun off, walks to `target` in 2 s and idles there; nothing more without a target.
    void OnRoadFinish(Transform* target);
    // Takes a live zombie drawn by the referee as its target (none without one).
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
