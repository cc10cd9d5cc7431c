// One zombie of the finish horde: its state, HP and target. Waits idle with its label hidden,
// walks at the squad's first soldier once the squad fires, pays coins and leaves on death.
#pragma once

#include "Enemy/EnemyState.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <cstdint>

class Animator;
class Camera;
class RoleUnit;
class TextMesh;
class Transform;

class Zombie : public Component {
public:
    Zombie();

    float mSpeed = 1.5f;       // world units per second
    Ref<Transform> LookTarget; // the point walked toward: a soldier or an exit point
    Ref<Animator> mAnimator;   // gets ZombieIdle / ZombieWalk / ZombieDead
    Ref<TextMesh> hpLabel;     // HP above the head, hidden until the squad fires

    [[nodiscard]] int32_t GetSourceHp() const { return _sourceHp; }
    [[nodiscard]] EnemyState mState() const { return _enemyState; }
    [[nodiscard]] int32_t hp() const { return _hp; }
    [[nodiscard]] RoleUnit* target() const;

    // HP at spawn; enters Idle.
    void SetHp(int32_t hp);
    // A bullet's hit: only counts while Searching; pays coins and dies at 0 or below.
    void OnDamage(int32_t damage);
    // Stores the state and runs its entry action; the same state again does nothing.
    void ChangeState(EnemyState state);
    void OnIdle();
    void OnWalk();
    // Hides the label, plays the death, leaves the manager's list (a victory may follow) and is
    // destroyed ZombieDieRecycleTime later.
    void OnDie();

    // Targets `role` (nullptr: none) and faces it.
    void ChangeTarget(RoleUnit* role);
    // Handlers of the zombie manager's broadcasts: take `roleUnit` as target; forget it when it
    // was the target; hide the label and walk to an exit point (logged without one); show the
    // HP and start the walk (Searching).
    void SetTarget(RoleUnit* roleUnit);
    void TargetChange(RoleUnit* roleUnit);
    void GameOver();
    void OnIdleFire();

    // Walk toward `trs` and face it; the soldier target is left as it was.
    void SetTargetTrs(Transform* trs);
    // Faces the soldier target, else LookTarget; nothing when standing on it.
    void LookAtTarget();
    // The label shows the HP in short form ("15.50K") when it changed.
    void SetHpText();

    void Awake() override;
    void Update() override;

private:
    Routine RecycleAfterDeath();

    Ref<RoleUnit> _target;
    EnemyState _enemyState = EnemyState::None;
    int32_t _hp = 0;
    int32_t _sourceHp = 0;
    int32_t _shownHp = INT32_MIN; // label text is rebuilt only when the number changes
};
