// The horde: spawning on distinct points, turned soldiers, the live list and the broadcasts.
#include "Enemy/EnemyRoleManager.h"

#include "Balance/CommonFunction.h"
#include "Enemy/Zombie.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Resources/Resources.h"
#include "Player/PlayerData.h"
#include "Squad/RunReferee.h"

#include <algorithm>

using Extend::Event::Callback;
using Extend::Event::MakeCallback;

// Zombies come in through CreateEnemy or GeneratorZombie; both append to enemyZombie and subscribe
// the newcomer to the four events, and RemoveZombie undoes both before it turns to the referee.
// The four On methods just forward to an event, which calls the zombies in the order they were
// subscribed. Template lookup goes through ZombieTemplate, so a failed spawn ends in a log entry
// and not in a half-registered zombie.
EnemyRoleManager::EnemyRoleManager() {
    SkipFrameCallbacks();
}

const Template* EnemyRoleManager::ZombieTemplate(size_t index) const {
    // GeneratorZombie reaches this with index 0 on an empty list; CreateEnemy stops earlier and
    // draws its index from the list's size.
    if (index >= SourceZombieObj.size()) {
        Log::Error("[Enemy] EnemyRoleManager: SourceZombieObj is empty");
        return nullptr;
    }
    return Resources::LoadTemplate(SourceZombieObj[index]);
}

void EnemyRoleManager::CreateEnemy(const std::vector<Ref<Transform>>& points, int count, int columnNumber,
                                   int lv) {
    const int bossNumber = count; // the HP formula sees the horde size asked for
    std::vector<Transform*> free;
    free.reserve(points.size());
    for (const Ref<Transform>& p : points)
        if (Transform* t = p.Get()) free.push_back(t);
    // With 10 zombies asked for and 6 live points, 6 are placed, yet each gets its HP for a horde
    // of 10.
    if (count > static_cast<int>(free.size())) {
        Log::Errorf("[Enemy] CreateEnemy: %d zombies but only %zu spawn points; placing %zu", count,
                    free.size(), free.size());
        count = static_cast<int>(free.size());
    }
    // The template draw below needs at least one entry; a count of zero or less passes quietly,
    // since the loop does not run.
    if (count > 0 && SourceZombieObj.empty()) {
        Log::Error("[Enemy] EnemyRoleManager: SourceZombieObj is empty");
        return;
    }
    // The comparison is strict, so the third loss is the first to count.
    bool loss = PlayerData::Instance().PlayerLossCount > 2;
    for (int i = 0; i < count; ++i) {
        // At most one point is used up per pass and count never exceeds the points, so free still
        // holds one at each draw.
        int pointIndex = Random::Range(0, static_cast<int>(free.size()));
        Transform* point = free[static_cast<size_t>(pointIndex)];
        int templateIndex = Random::Range(0, static_cast<int>(SourceZombieObj.size()));
        const Template* asset = ZombieTemplate(static_cast<size_t>(templateIndex));
        GameObject* go = asset ? Resources::Instantiate(asset, point) : nullptr;
        Zombie* zombie = go ? go->GetComponent<Zombie>() : nullptr;
        if (!zombie) {
            Log::Errorf("[Enemy] zombie template \"%s\" gives no Zombie",
                        SourceZombieObj[static_cast<size_t>(templateIndex)].c_str());
            // A failed pass leaves its point free but is not repeated, so the horde ends up one
            // smaller.
            if (go) Object::Destroy(go);
            continue;
        }
        // The zombie is a child of its point, so a zero local position puts it exactly there.
        go->transform()->SetLocalPosition({0, 0, 0});
        enemyZombie.emplace_back(zombie);
        zombie->SetHp(CommonFunction::GetBossHp(lv, columnNumber, bossNumber, loss));
        free.erase(free.begin() + pointIndex);
        AddEnemyRoleEvent(zombie);
    }
}

Zombie* EnemyRoleManager::GeneratorZombie(const Vector3& pos, RoleUnit* target, int hp) {
    const Template* asset = ZombieTemplate(0);
    GameObject* go = asset ? Resources::Instantiate(asset) : nullptr;
    Zombie* zombie = go ? go->GetComponent<Zombie>() : nullptr;
    if (!zombie) {
        // With an empty list ZombieTemplate has already logged, and element 0 does not exist to be
        // named.
        if (!SourceZombieObj.empty())
            Log::Errorf("[Enemy] zombie template \"%s\" gives no Zombie", SourceZombieObj[0].c_str());
        if (go) Object::Destroy(go);
        return nullptr;
    }
    go->transform()->SetPosition(pos);
    enemyZombie.emplace_back(zombie);
    zombie->SetHp(hp);
    if (target) zombie->ChangeTarget(target);
    zombie->ChangeState(EnemyState::Searching);
    AddEnemyRoleEvent(zombie);
    return zombie;
}

Zombie* EnemyRoleManager::GetZombie() const {
    if (enemyZombie.empty()) return nullptr;
    return enemyZombie[static_cast<size_t>(Random::Range(0, static_cast<int>(enemyZombie.size())))].Get();
}

void EnemyRoleManager::RemoveZombie(Zombie* enemyRole) {
    // The list and events are updated first, so whatever the referee reads from this manager no
    // longer includes the zombie.
    auto it = std::find(enemyZombie.begin(), enemyZombie.end(), Ref<Zombie>(enemyRole));
    if (it != enemyZombie.end()) enemyZombie.erase(it);
    RemoveEnemyRoleEvent(enemyRole);
    if (RunReferee* controller = RunReferee::Instance()) {
        controller->ChangeZombie(enemyRole);
        controller->CheckGameWin();
    }
}

void EnemyRoleManager::OnGameEnd() {
    EventOnGameEnd.Invoke();
}

void EnemyRoleManager::OnIdleFire() {
    EventOnIdleFire.Invoke();
}

void EnemyRoleManager::OnTargetChange(RoleUnit* role) {
    EventTargetChange.Invoke(role);
}

void EnemyRoleManager::OnDistributeTarget(RoleUnit* role) {
    EventSetTarget.Invoke(role);
}

void EnemyRoleManager::AddEnemyRoleEvent(Zombie* enemyRole) {
    EventOnGameEnd.Add(MakeCallback<&Zombie::GameOver>(enemyRole));
    EventOnIdleFire.Add(MakeCallback<&Zombie::OnIdleFire>(enemyRole));
    EventTargetChange.Add(MakeCallback<&Zombie::TargetChange>(enemyRole));
    EventSetTarget.Add(MakeCallback<&Zombie::SetTarget>(enemyRole));
}

void EnemyRoleManager::RemoveEnemyRoleEvent(Zombie* enemyRole) {
    // Removal works by equality, so each event and method pair must mirror AddEnemyRoleEvent.
    // During a broadcast the zombie may still get that one call, because Invoke walks a copy.
    EventOnGameEnd.Remove(MakeCallback<&Zombie::GameOver>(enemyRole));
    EventOnIdleFire.Remove(MakeCallback<&Zombie::OnIdleFire>(enemyRole));
    EventTargetChange.Remove(MakeCallback<&Zombie::TargetChange>(enemyRole));
    EventSetTarget.Remove(MakeCallback<&Zombie::SetTarget>(enemyRole));
}
