// The zombies of one level scene: spawns the horde and turned soldiers, keeps the live list
// and the four broadcasts the level controller drives them with.
#pragma once

#include "Enemy/EnemyEvent.h"
#include "Platform/Core/Vector3.h"
#include "Shell/MonoSingleton.h"

#include <string>
#include <vector>

class RoleUnit;
class Template;
class Transform;
class Zombie;

class EnemyRoleManager : public MonoSingleton<EnemyRoleManager> {
public:
    EnemyRoleManager();

    // Zombie template paths; element 0 is used for soldiers turned into zombies.
    std::vector<std::string> SourceZombieObj;
    EnemyEvent<> EventOnGameEnd;
    EnemyEvent<> EventOnIdleFire;
    EnemyEvent<RoleUnit*> EventTargetChange;
    EnemyEvent<RoleUnit*> EventSetTarget;
    std::vector<Ref<Zombie>> enemyZombie; // live zombies, in creation order

    [[nodiscard]] int GetEnemyRoleCount() const { return static_cast<int>(enemyZombie.size()); }

    // Places `count` zombies on distinct random points (as many as there are points, logged,
    // when fewer), each with HP from CommonFunction::GetBossHp for the horde size asked for,
    // drawn from the loss band after more than two losses in a row.
    void CreateEnemy(const std::vector<Ref<Transform>>& points, int count, int columnNumber, int lv);
    // A turned soldier: a zombie at `pos` that chases `target` at once.
    Zombie* GeneratorZombie(const Vector3& pos, RoleUnit* target, int hp);
    // A live zombie chosen uniformly at random; nullptr when none is left.
    [[nodiscard]] Zombie* GetZombie() const;
    // Takes a zombie out of the live list and the broadcasts and tells the referee, whose
    // squad aims again and who may then decide a victory.
    void RemoveZombie(Zombie* enemyRole);

    // The broadcasts: the run is over (zombies walk to an exit point); the squad fires (zombies
    // show their HP and walk); `role` is gone (zombies aiming at it forget it); every zombie
    // targets `role`.
    void OnGameEnd();
    void OnIdleFire();
    void OnTargetChange(RoleUnit* role);
    void OnDistributeTarget(RoleUnit* role);

    // (Un)subscribes the zombie to the four broadcasts.
    void AddEnemyRoleEvent(Zombie* enemyRole);
    void RemoveEnemyRoleEvent(Zombie* enemyRole);

private:
    [[nodiscard]] const Template* ZombieTemplate(size_t index) const;
};
