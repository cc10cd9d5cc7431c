// What the squad, its bullets and the enemies ask of the level's referee while a run lives: the
// run's state, its scene references, the finish's reference points and the referee's calls.
// The level controller implements it; the folders below the level reach it only through this.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Resources/CallbackList.h"
#include "Shell/Status.h"

#include <vector>

class CameraFollow;
class ForwardMovement;
class GameData;
class MoveControl;
class MoveInput;
class RoleBornManager;
class RoleUnit;
class Transform;
class Zombie;

class RunReferee : public Component {
public:
    // The running level's referee (set when its scene object wakes), or null between levels.
    [[nodiscard]] static RunReferee* Instance() { return s_instance.Get(); }

    CallbackList<> EventChangePlayer; // soldiers' skin changed
    CallbackList<> EventChangeGun;    // soldiers' gun changed

    // Scene references of the run (scene data).
    Ref<GameData> mGameData;
    Ref<CameraFollow> mCameraFollow;
    Ref<MoveInput> mMoveInput;
    Ref<MoveControl> mMoveControl;
    Ref<ForwardMovement> mForwardMovement;
    Ref<RoleBornManager> mRoleBornManager;
    float mLeftBoundary = -5.5f;
    float mRightBoundary = 5.5f;

    [[nodiscard]] Status GameStatus() const { return _status; }
    [[nodiscard]] bool IsRoadFinish() const { return isRoadFinish; }
    // Half the width of the widest soldier, kept from the road edges while steering.
    [[nodiscard]] float mWidth() const { return _width; }

    // The level being played (the level manager's number).
    [[nodiscard]] virtual int CurrentLevel() const = 0;
    // The finish's stand points, the point idle soldiers look at, and the zombies' way out.
    [[nodiscard]] virtual const std::vector<Ref<Transform>>& PlayerPoint() const = 0;
    [[nodiscard]] virtual Transform* IdleLookTarget() const = 0;
    [[nodiscard]] virtual Transform* GetOutPoints() const = 0;

    // The referee's calls; each is the level controller's method of the same name.
    virtual void RoadFinish() = 0;
    virtual void OnIdleFire() = 0;
    virtual void RemoveSoldier(RoleUnit* roleBase) = 0;
    virtual void CheckGameWin() = 0;
    [[nodiscard]] virtual Zombie* GetZombie() const = 0;
    virtual void ChangeZombie(Zombie* enemyRole) = 0;
    virtual void GeneratorZombie(const Vector3& pos, int hp) = 0;

protected:
    Status _status = Status::None;
    float _width = 0.1f;
    bool isRoadFinish = false;

    static inline Ref<RunReferee> s_instance;
};
