// The squad: the ordered row of living soldiers, its layout, the 2048-style merges, the
// squad-wide events, the gunfire sound choice and the end-of-road sequence.
#pragma once

#include "Enemy/EnemyEvent.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"

#include <vector>

class RoleUnit;
class Template;
class Transform;
class WeaponSoundUnit;
class Zombie;

class RoleBornManager : public Component {
public:
    RoleBornManager() { SkipFrameCallbacks(); }

    static constexpr int MaxMergeNumber = 2048;
    static constexpr float MergeCheckDelay = 0.1f;
    static constexpr float IdleFireDelay = 2.5f;
    static inline const Vector3 LeftDropDir{-20, 0, 0};
    static inline const Vector3 RightDropDir{20, 0, 0};

    Ref<Transform> CharParent;
    Ref<WeaponSoundUnit> mWeaponSoundUnit;
    bool roadFinish = false;
    EnemyEvent<> EventOnStartGame;
    EnemyEvent<> EventOnGameEnd;
    EnemyEvent<> EventOnIdleFire;
    EnemyEvent<Zombie*> EventOnChangeZombie;

    void Awake() override;

    [[nodiscard]] int GetRoleCount() const { return static_cast<int>(_soldiers.size()); }
    [[nodiscard]] const std::vector<Ref<RoleUnit>>& soldiers() const { return _soldiers; }
    [[nodiscard]] const Template* soldierObj() const { return _soldierObj; }

    void LoadSoldierRes();
    void LoadRes() { LoadSoldierRes(); }
    void InitSoldier();
    void AddSoldiers(RoleUnit* role);
    void AddEvent(RoleUnit* role);
    void RemoveEvent(RoleUnit* role);
    void CollectSoldier(RoleUnit* roleUnit, RoleUnit* sourceUnit);
    void RemoveSoldiers(RoleUnit* roleBase);
    void UpdateRolePos();
    // Merge check 0.1 s from now.
    void CheckMerge(RoleUnit* roleUnit, bool isAdd);
    // At most one merge around `roleUnit`'s slot.
    void ChangeMerge(RoleUnit* roleUnit, bool isAdd);
    void ChangeGun();
    void ClearRole();
    void ChangeRoleSkin();
    void ChangeRoleGun();
    void ForceUpNumber(int number);
    void OnStartGame();
    void RoadFinish();
    void OnGameEnd();
    void StartShoot();
    void StopShoot();
    void OnChangeZombie(Zombie* zombie);
    [[nodiscard]] bool CheckGameFail() const { return _soldiers.empty(); }
    [[nodiscard]] bool CheckWin() const;
    [[nodiscard]] RoleUnit* GetSoldierTarget() const;
    void CheckDrop();

    // Rally: every gun of the squad fires `scale` times as often for the next `seconds`
    // (game time). Overlapping rallies keep the stronger scale and the later end.
    void BoostFireRate(float scale, float seconds);
    // The fire-rate factor guns divide their interval by: 1 outside a rally.
    [[nodiscard]] float FireRateScale() const;

private:
    Routine MergeAfterDelay(Ref<RoleUnit> roleUnit, bool isAdd);
    Routine IdleFireAfterDelay();

    void SendRoleNumber();

    std::vector<Ref<RoleUnit>> _soldiers;
    const Template* _soldierObj = nullptr;
    // Scratch lists of the layout and merge passes, kept to reuse their storage.
    std::vector<RoleUnit*> _order, _right, _left;
    float _fireRateScale = 1;
    float _fireRateUntil = -1;
};
