// The run's referee: start, finish, targets for the horde, the one result, the results panel.
#include "Level/LevelController.h"

#include "Services/SoundManager.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"

#include "Balance/Const.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/Zombie.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Player/PlayerData.h"
#include "Squad/CameraFollow.h"
#include "Squad/ForwardMovement.h"
#include "Squad/GamePools.h"
#include "Squad/MoveControl.h"
#include "Squad/MoveInput.h"

#include "Shell/Screens.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"

namespace {
// The squad manager is a scene reference and may be missing from a test scene.
template <class F> void WithSquad(const Ref<RoleBornManager>& ref, F&& f) {
    // Runs `f` at once and at most once, so the callers' lambdas may capture locals by reference.
    // With an empty reference the step is skipped and the caller's next steps still run.
    if (RoleBornManager* squad = ref.Get()) f(*squad);
}
// A missing manager counts as an empty squad, which the callers treat as no soldiers: targets are
// not handed out, and CheckGameFail decides a defeat.
int SquadCount(const Ref<RoleBornManager>& ref) {
    RoleBornManager* squad = ref.Get();
    return squad ? squad->GetRoleCount() : 0;
}
// May return nullptr. GeneratorZombie passes that on as the new zombie's target, while the target
// methods check the soldier count first.
RoleUnit* SquadFirst(const Ref<RoleBornManager>& ref) {
    RoleBornManager* squad = ref.Get();
    return squad ? squad->GetSoldierTarget() : nullptr;
}
} // namespace

LevelController::LevelController() = default;
LevelController::~LevelController() = default;

// The downcast is unchecked: it holds only while the registered referee is a LevelController. Null
// stays null, so callers test the result.
LevelController* LevelController::Instance() {
    return static_cast<LevelController*>(RunReferee::Instance());
}

int LevelController::CurrentLevel() const {
    return LevelManager::Instance().CurrentLevel();
}

const std::vector<Ref<Transform>>& LevelController::PlayerPoint() const {
    // The method returns a reference, so the fallback needs static storage; a local empty vector
    // would leave the caller with a dangling reference.
    static const std::vector<Ref<Transform>> none;
    LevelGenerator* gen = LevelGenerator::Instance();
    return gen ? gen->PlayerPoint : none;
}

Transform* LevelController::IdleLookTarget() const {
    LevelGenerator* gen = LevelGenerator::Instance();
    return gen ? gen->IdleLookTarget.Get() : nullptr;
}

Transform* LevelController::GetOutPoints() const {
    LevelGenerator* gen = LevelGenerator::Instance();
    return gen ? gen->GetOutPoints() : nullptr;
}

void LevelController::Awake() {
    s_instance = this;
}

void LevelController::OnDestroy() {
    // Clears the slot only while it still names this object. If the next scene's controller has
    // already registered in Awake, a plain reset would drop that one.
    if (s_instance.Get() == this) s_instance.Reset();
    // Pooled objects of this level belong to the scene that is going away.
    if (GamePools* pools = GamePools::Instance()) pools->ClearAll();
}

int LevelController::RoleNumber() const {
    return SquadCount(mRoleBornManager);
}

void LevelController::InitScene() {
    // Back to the road phase: FixedUpdate checks drops instead of victory, and lost soldiers cause
    // no retargeting.
    isRoadFinish = false;
    // Soldier resources are loaded before InitSoldier runs at the end; keep the two in this order.
    WithSquad(mRoleBornManager, [](auto& squad) { squad.LoadSoldierRes(); });
    if (MoveInput* input = mMoveInput.Get()) input->OnInit();
    WithSquad(mRoleBornManager, [](auto& squad) { squad.InitSoldier(); });
}

// Each part is tested on its own, so a scene lacking one of them still starts the others.
// LevelManager::StartLevel calls this after the run's skills are cleared.
void LevelController::OnStartGame() {
    if (CameraFollow* cam = mCameraFollow.Get()) cam->_startFollow = true;
    if (MoveInput* input = mMoveInput.Get()) input->_isLevelStart = true;
    if (MoveControl* control = mMoveControl.Get()) control->OnStart();
    if (ForwardMovement* forward = mForwardMovement.Get()) forward->_isMove = true;
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.OnStartGame(); });
}

void LevelController::RoadFinish() {
    // Set before the message and the squad call, so whatever they trigger already sees the
    // finished road. From here FixedUpdate looks for a victory and RemoveSoldier aims the horde
    // again.
    isRoadFinish = true;
    // The in-game screen clears the top of the screen for the horde.
    MessageCenter::SendMessage(MessageID::LEVEL_ROAD_FINISH);
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.RoadFinish(); });
    if (MoveInput* input = mMoveInput.Get()) input->OnStop();
    if (MoveControl* control = mMoveControl.Get()) control->OnStop();
    if (ForwardMovement* forward = mForwardMovement.Get()) forward->_isMove = false;
    if (CameraFollow* cam = mCameraFollow.Get()) {
        cam->_startFollow = false;
        cam->DoCameraMoveY();
    }
}

void LevelController::OnDistributeTarget() {
    if (SquadCount(mRoleBornManager) == 0) return;
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance())
        enemies->OnDistributeTarget(SquadFirst(mRoleBornManager));
}

void LevelController::OnIdleFire() {
    // Targets go out before the walk starts, so a zombie entering Searching already has a soldier
    // to walk at.
    OnDistributeTarget();
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance()) enemies->OnIdleFire();
}

void LevelController::ChangeTarget(RoleUnit* roleBase) {
    // With the last soldier gone there is nobody to aim at; the horde is then told through
    // OnGameEnd in GameFailAnim.
    if (SquadCount(mRoleBornManager) == 0) return;
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance()) {
        // First the zombies aiming at the lost soldier forget it, then the horde gets the squad's
        // present first soldier.
        enemies->OnTargetChange(roleBase);
        enemies->OnDistributeTarget(SquadFirst(mRoleBornManager));
    }
}

void LevelController::RemoveSoldier(RoleUnit* roleBase) {
    // Removal comes first because both steps below count what is left. With one soldier the count
    // drops to 0: ChangeTarget returns early and CheckGameFail sets Fail.
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.RemoveSoldiers(roleBase); });
    if (isRoadFinish) ChangeTarget(roleBase);
    CheckGameFail();
}

void LevelController::CheckGameWin() {
    // The status test makes the result final: a victory cannot follow a defeat, and repeated calls
    // do nothing.
    if (!isRoadFinish || _status != Status::None) return;
    EnemyRoleManager* enemies = EnemyRoleManager::Instance();
    // Without an enemy manager the horde counts as beaten, so a finished road alone wins.
    if (enemies && enemies->GetEnemyRoleCount() > 0) return;
    // Set before OnGameVictory, so a check made from inside it returns at once.
    _status = Status::Victory;
    OnGameVictory();
}

void LevelController::OnGameVictory() {
    // A win resets the count and a defeat adds 1, so it holds the losses in a row: loss, loss,
    // win, loss gives 1, 2, 0, 1.
    PlayerData::Instance().PlayerLossCount.SetValue(0);
    if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(Const::Sound::GameWin);
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.OnGameEnd(); });
    StartRoutine(DelayOpenGameOverUI(true));
}

void LevelController::CheckGameFail() {
    // The road phase is not tested here: a squad can be lost on the way as well as to the horde.
    if (SquadCount(mRoleBornManager) > 0) return;
    // Losing soldiers after a decided victory no longer changes the result.
    if (_status != Status::None) return;
    _status = Status::Fail;
    OnGameFail();
}

void LevelController::OnGameFail() {
    PlayerData::Instance().PlayerLossCount.ChangeValue(1);
    if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(Const::Sound::GameFail);
    GameFailAnim();
    StartRoutine(DelayOpenGameOverUI(false));
}

// Unlike a victory, a defeat can come while the road still moves and zombies still live, so
// movement and horde are stopped here too.
void LevelController::GameFailAnim() {
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.StopShoot(); });
    if (MoveInput* input = mMoveInput.Get()) input->OnStop();
    if (MoveControl* control = mMoveControl.Get()) control->OnStop();
    if (ForwardMovement* forward = mForwardMovement.Get()) forward->GameFail();
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance()) enemies->OnGameEnd();
}

Routine LevelController::DelayOpenGameOverUI(bool isWin) {
    // `isWin` is a by-value parameter and so survives the wait inside the coroutine.
    co_await WaitForSeconds(Const::TimeConfig::DelayOpenGameOverUITime);
    Screens::Instance().CloseGameUI("GameUI");
    // The level number is read after the wait, so it names the level just played only while
    // ToNextLevel has not run yet.
    Screens::Instance().ShowGameUI("GameOverUI", UIParams{isWin, LevelManager::Instance().CurrentLevel()});
}

void LevelController::FixedUpdate() {
    // After a result neither check runs, while the delayed panel routine goes on by itself.
    if (_status != Status::None) return;
    if (isRoadFinish) {
        // Polling also finds a victory when the horde was empty from the start and no zombie's
        // death could report one.
        CheckGameWin();
    } else {
        WithSquad(mRoleBornManager, [](auto& squad) { squad.CheckDrop(); });
    }
}

Zombie* LevelController::GetZombie() const {
    EnemyRoleManager* enemies = EnemyRoleManager::Instance();
    return enemies ? enemies->GetZombie() : nullptr;
}

void LevelController::ChangeZombie(Zombie* enemyRole) {
    if (SquadCount(mRoleBornManager) > 0)
        WithSquad(mRoleBornManager, [enemyRole](auto& squad) { squad.OnChangeZombie(enemyRole); });
}

void LevelController::GeneratorZombie(const Vector3& pos, int hp) {
    // No soldier count is checked here: with an empty squad the zombie is still requested.
    RoleUnit* first = SquadFirst(mRoleBornManager);
    if (EnemyRoleManager* enemies = EnemyRoleManager::Instance()) enemies->GeneratorZombie(pos, first, hp);
}

void LevelController::ChangeRoleSkin() {
    // The squad is redressed before the event, so listeners find the new look in place. The event
    // fires even without a squad manager.
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.ChangeRoleSkin(); });
    EventChangePlayer.Invoke();
}

void LevelController::ChangeRoleGun() {
    WithSquad(mRoleBornManager, [&](auto& squad) { squad.ChangeRoleGun(); });
    EventChangeGun.Invoke();
}

void LevelController::ForceUpNumber(int number) {
    WithSquad(mRoleBornManager, [number](auto& squad) { squad.ForceUpNumber(number); });
}
