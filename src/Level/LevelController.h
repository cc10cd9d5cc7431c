// The referee of one run: prepares the squad, starts the run, stops it at the finish, points
// the zombies at the squad, decides victory and defeat once, and opens the results panel.
#pragma once

#include "Squad/RunReferee.h"

class RoleUnit;
class Zombie;

class LevelController : public RunReferee {
public:
    LevelController();
    ~LevelController() override;

    [[nodiscard]] static LevelController* Instance();
    // Soldiers in the squad (0 without a squad manager).
    [[nodiscard]] int RoleNumber() const;
    [[nodiscard]] int CurrentLevel() const override;
    [[nodiscard]] const std::vector<Ref<Transform>>& PlayerPoint() const override;
    [[nodiscard]] Transform* IdleLookTarget() const override;
    [[nodiscard]] Transform* GetOutPoints() const override;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Level built: the squad's first soldier and fresh input.
    void InitScene();
    // The run begins: the camera follows, input and forward movement start, the squad runs
    // and fires.
    void OnStartGame();
    // Squad reached the finish: stop, walk to the stand points, fire 2.5 s later.
    void RoadFinish() override;
    // After the finish: the horde is aimed at the first soldier and sent walking.
    void OnIdleFire() override;
    // Takes the soldier out of the squad; after the finish the horde is aimed again. The last
    // soldier gone decides a defeat, once.
    void RemoveSoldier(RoleUnit* roleBase) override;
    // Decides a victory, once, when the road is finished and no zombie is left; else nothing.
    // The results panel opens 2 s after either result.
    void CheckGameWin() override;
    // A live zombie drawn uniformly, or nullptr.
    [[nodiscard]] Zombie* GetZombie() const override;
    // Passes a changed zombie on to the squad's EventOnChangeZombie; nothing without soldiers.
    void ChangeZombie(Zombie* enemyRole) override;
    // A soldier touched by a zombie becomes a new zombie at `pos`.
    void GeneratorZombie(const Vector3& pos, int hp) override;
    // Redress every soldier's body / gun, then fire EventChangePlayer / EventChangeGun.
    void ChangeRoleSkin();
    void ChangeRoleGun();
    // Start reward: every soldier of the squad gets `number`.
    void ForceUpNumber(int number);

private:
    void CheckGameFail();
    void OnGameVictory();
    void OnGameFail();
    void GameFailAnim();
    void OnDistributeTarget();
    void ChangeTarget(RoleUnit* roleBase);
    Routine DelayOpenGameOverUI(bool isWin);
};
