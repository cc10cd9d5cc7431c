// Zombie behaviour: state entry actions, walking, damage, death and targeting.
#include "Enemy/Zombie.h"

#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/HPManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/TextMesh.h"
#include "Player/PlayerData.h"
#include "Services/SoundManager.h"
#include "Squad/RoleUnit.h"
#include "Squad/RunReferee.h"

using Names = Const::AnimtionParametersName;

// Drives a zombie from waiting through walking to death by _enemyState. SetHp fills its health and
// makes it idle; OnIdleFire sets it Searching, the one state in which Update moves it and OnDamage
// counts. The hit that uses up its health pays coins and enters Die, which takes it off the
// manager's list and destroys it after a delay. Targeting keeps two references: _target is the
// soldier, LookTarget the transform it walks to.
Zombie::Zombie() = default;

RoleUnit* Zombie::target() const {
    return _target.Get();
}

void Zombie::Awake() {
    if (TextMesh* label = hpLabel.Get()) label->gameObject()->SetActive(false);
}

void Zombie::Update() {
    if (_enemyState != EnemyState::Searching) return;
    Transform* goal = LookTarget.Get();
    if (!goal) return;
    // Straight at the goal without turning: the heading was set when the target was given.
    Transform* t = transform();
    // Scaling by the frame time keeps the pace equal at any frame rate: speed 3 over 0.02 s is a
    // step of 0.06. MoveTowards stops at the goal and does not overshoot.
    t->SetPosition(Vector3::MoveTowards(t->position(), goal->position(), mSpeed * Time::deltaTime));
}

void Zombie::SetHp(int32_t hp) {
    _hp = _sourceHp = hp;
    SetHpText();
    ChangeState(EnemyState::Idle);
}

void Zombie::OnDamage(int32_t damage) {
    // This also keeps the reward single, since hits after death find the state Die and are
    // dropped.
    if (_enemyState != EnemyState::Searching) return;
    _hp -= damage;
    if (HPManager* numbers = HPManager::Instance()) {
        TextMesh* label = hpLabel.Get();
        // The number pops up at the health label, or at the zombie itself when it has none.
        numbers->ShowHP(damage, Camera::main(), label ? label->transform() : transform());
    }
    SetHpText();
    // Health is not floored: 10 less 25 leaves -15, hence the test for 0 or below. OnDie hides the
    // label straight after.
    if (_hp <= 0) {
        PlayerData& player = PlayerData::Instance();
        player.ChangeCoin(player.SceneLevel, false);
        if (SoundManager* s = SoundManager::Instance()) s->PlayCoinCollect();
        ChangeState(EnemyState::Die);
    }
}

void Zombie::ChangeState(EnemyState state) {
    // Entering the current state again does nothing, so an animation trigger or the death steps
    // run once per change.
    if (state == _enemyState) return;
    _enemyState = state;
    switch (state) {
    case EnemyState::Idle:
        OnIdle();
        break;
    case EnemyState::Searching:
        OnWalk();
        break;
    case EnemyState::Die:
        OnDie();
        break;
    case EnemyState::None:
        break;
    }
}

void Zombie::OnIdle() {
    if (Animator* a = mAnimator.Get()) a->SetTrigger(Names::ZombieIdle);
}

void Zombie::OnWalk() {
    if (Animator* a = mAnimator.Get()) a->SetTrigger(Names::ZombieWalk);
}

void Zombie::OnDie() {
    if (TextMesh* label = hpLabel.Get()) label->gameObject()->SetActive(false);
    if (Animator* a = mAnimator.Get()) a->SetTrigger(Names::ZombieDead);
    // It leaves the list at once, not when the body is destroyed, so the dying body is no longer
    // found there. Loops over that list that deal damage must allow for this.
    if (EnemyRoleManager* manager = EnemyRoleManager::Instance()) manager->RemoveZombie(this);
    StartRoutine(RecycleAfterDeath());
}

Routine Zombie::RecycleAfterDeath() {
    co_await WaitForSeconds(Const::TimeConfig::ZombieDieRecycleTime);
    Object::Destroy(gameObject());
}

// Null clears both the soldier and the walking goal, after which Update stands still.
void Zombie::ChangeTarget(RoleUnit* role) {
    _target = role;
    LookTarget = role ? role->transform() : nullptr;
    LookAtTarget();
}

void Zombie::SetTarget(RoleUnit* roleUnit) {
    ChangeTarget(roleUnit);
}

// Only the current soldier is dropped; a call about another changes nothing. LookTarget is kept,
// so the walk goes on while that transform exists.
void Zombie::TargetChange(RoleUnit* roleUnit) {
    if (_target.Get() == roleUnit) _target.Reset();
}

void Zombie::SetTargetTrs(Transform* trs) {
    LookTarget = trs;
    LookAtTarget();
}

void Zombie::LookAtTarget() {
    RoleUnit* role = _target.Get();
    // The soldier decides the heading when there is one; LookTarget counts only without it.
    Transform* goal = role ? role->transform() : LookTarget.Get();
    if (!goal) return;
    Transform* t = transform();
    Vector3 to = goal->position();
    // The limit is a squared distance, so it means closer than 0.0001 units.
    if ((to - t->position()).sqrMagnitude() < 1e-8f) return; // standing on it: no heading to take
    t->LookAt(to);
}

// Only the goal changes here, not the state, so just a zombie that is already Searching walks to
// the exit. Without an exit it keeps its old goal.
void Zombie::GameOver() {
    if (TextMesh* label = hpLabel.Get()) label->gameObject()->SetActive(false);
    RunReferee* referee = RunReferee::Instance();
    Transform* exit = referee ? referee->GetOutPoints() : nullptr;
    if (!exit) {
        Log::Errorf("[Enemy] %s: no exit point to walk to", gameObject()->name.c_str());
        return;
    }
    SetTargetTrs(exit);
}

// The label, hidden since Awake, is shown and refreshed before the walk starts, because from then
// on hits count.
void Zombie::OnIdleFire() {
    if (TextMesh* label = hpLabel.Get()) label->gameObject()->SetActive(true);
    SetHpText();
    ChangeState(EnemyState::Searching);
}

void Zombie::SetHpText() {
    TextMesh* label = hpLabel.Get();
    if (!label || _shownHp == _hp) return;
    _shownHp = _hp;
    label->text = CommonFunction::NumberCommonSolution(_hp);
}
