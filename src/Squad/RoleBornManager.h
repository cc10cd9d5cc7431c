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

    // Loads the soldier template "Prefabs/Role/Player" (logged when missing).
    void LoadSoldierRes();
    void LoadRes() { LoadSoldierRes(); }
    // Spawns the squad's first soldier from the pools at the level's initial number; nothing
    // without the template or the pools.
    void InitSoldier();
    // Appends to the row, lets the strongest gun pick the gunfire sound, sends "UPDATE_ROLE_NUMBER".
    void AddSoldiers(RoleUnit* role);
    // (Un)subscribes the soldier to the four squad events.
    void AddEvent(RoleUnit* role);
    void RemoveEvent(RoleUnit* role);
    // A captive joins: moved under CharParent, retagged "Role", the row laid out again, and its
    // merge checked 0.1 s later. `sourceUnit` is not used.
    void CollectSoldier(RoleUnit* roleUnit, RoleUnit* sourceUnit);
    // Takes the soldier out of the row and the events and sends the count; before the finish
    // the row is laid out again and the gap checked for a merge.
    void RemoveSoldiers(RoleUnit* roleBase);
    // Lays the row out in order of x, Const::RoleOffsetX apart around the centre.
    void UpdateRolePos();
    // Merge check 0.1 s from now.
    void CheckMerge(RoleUnit* roleUnit, bool isAdd);
    // At most one merge around `roleUnit`'s slot.
    void ChangeMerge(RoleUnit* roleUnit, bool isAdd);
    // The gunfire sound follows the gun of the highest number.
    void ChangeGun();
    // Unsubscribes every soldier and returns the active ones to the pools; the row stays.
    void ClearRole();
    // Rebuilds the squad as one fresh first soldier, dressed as equipped now.
    void ChangeRoleSkin();
    // Every soldier builds its gun again.
    void ChangeRoleGun();
    void ForceUpNumber(int number);
    // Fires EventOnStartGame and starts the gunfire sound.
    void OnStartGame();
    // Stops the sound, orders the row by number (highest first) and sends soldier i to stand
    // point i modulo their count (logged when there are none); IdleFireDelay later the
    // referee's OnIdleFire, EventOnIdleFire and the sound again.
    void RoadFinish();
    // Fires EventOnGameEnd and stops the gunfire sound.
    void OnGameEnd();
    // The squad's gunfire sound loop on / off; each soldier's gun fires on its own.
    void StartShoot();
    void StopShoot();
    // Passes the zombie on to EventOnChangeZombie.
    void OnChangeZombie(Zombie* zombie);
    [[nodiscard]] bool CheckGameFail() const { return _soldiers.empty(); }
    // No zombie left (or no zombie manager).
    [[nodiscard]] bool CheckWin() const;
    // The first soldier of the row (the horde's target), or nullptr.
    [[nodiscard]] RoleUnit* GetSoldierTarget() const;
    // Soldiers past the referee's boundaries (+-5.5 without one) drop off that side.
    void CheckDrop();

    // Rally: every gun of the squad fires `scale` times as often for the next `seconds`
    // (game time). Overlapping rallies keep the stronger scale and the later end. A scale or
    // span that is not positive is logged and ignored.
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
