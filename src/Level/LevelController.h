// The referee of one run: prepares the squad, starts the run, stops it at the finish, points
// the zombies at the squad, decides victory and defeat once, and opens the results panel.
#pragma once

#include "Level/Status.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Resources/CallbackList.h"

class GameData;
class CameraFollow;
class MoveInput;
class MoveControl;
class ForwardMovement;
class RoleBornManager;
class RoleUnit;
class Zombie;

class LevelController : public Component {
public:
    LevelController();
    ~LevelController() override;

    CallbackList<> EventChangePlayer; // soldiers' skin changed
    CallbackList<> EventChangeGun;    // soldiers' gun changed

    Ref<GameData> mGameData;
    Ref<CameraFollow> mCameraFollow;
    Ref<MoveInput> mMoveInput;
    Ref<MoveControl> mMoveControl;
    Ref<ForwardMovement> mForwardMovement;
    Ref<RoleBornManager> mRoleBornManager;
    float mLeftBoundary = -5.5f;
    float mRightBoundary = 5.5f;

    // The controller of the current scene; nullptr when none.
    [[nodiscard]] static LevelController* Instance();
    [[nodiscard]] Status GameStatus() const { return _status; }
    [[nodiscard]] bool IsRoadFinish() const { return isRoadFinish; }
    [[nodiscard]] float mWidth() const { return _width; }
    // Soldiers in the squad (0 without a squad manager).
    [[nodiscard]] int RoleNumber() const;

    void Awake() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    // Level built: the squad's first soldier and fresh input.
    void InitScene();
    void OnStartGame();
    // Squad reached the finish: stop, walk to the stand points, fire 2.5 s later.
    void RoadFinish();
    void OnIdleFire();
    void RemoveSoldier(RoleUnit* roleBase);
    void CheckGameWin();
    // A live zombie drawn uniformly, or nullptr.
    [[nodiscard]] Zombie* GetZombie() const;
    void ChangeZombie(Zombie* enemyRole);
    // A soldier touched by a zombie becomes a new zombie at `pos`.
    void GeneratorZombie(const Vector3& pos, int hp);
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

    Status _status = Status::None;
    float _width = 0.1f;
    bool isRoadFinish = false;
    static inline Ref<LevelController> s_instance;
};
