// Squad bookkeeping: joins, removals, row layout, the merge rules, events, the finish.
#include "Squad/RoleBornManager.h"

#include "Balance/Const.h"
#include "Balance/ScriptConfigManager.h"
#include "Balance/TextFormat.h"
#include "Enemy/EnemyRoleManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SmallSort.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Squad/GamePools.h"
#include "Squad/RoleUnit.h"
#include "Squad/RunReferee.h"
#include "Squad/WeaponSoundUnit.h"
#include "Squad/WeaponUnit.h"

#include <algorithm>
#include <cmath>

namespace {
using SquadHandler = Extend::Event::Callback<>;
using ZombieHandler = Extend::Event::Callback<Zombie*>;

// An absorbed soldier is marked Die as soon as its slide starts but stays in the row until the
// slide ends; this test keeps it from being merged a second time meanwhile.
bool Eligible(const RoleUnit* r) {
    return r != nullptr && r->mRoleState() != RoleState::Die;
}

// The survivor doubles; the other slides into its slot and leaves.
void Merge(RoleUnit* survivor, RoleUnit* absorbed) {
    survivor->Domerge();
    absorbed->DoMerged(survivor->GetRealityX());
}

// Two of one side: the one nearer the centre survives, ties to the one nearer the gap.
void MergePair(RoleUnit* first, RoleUnit* second) {
    // Callers pass the soldier nearer the gap first, which is why equal distances go to `first`.
    // With slots at -0.5 and 0.5 and the gap to their left, the one at -0.5 survives.
    if (std::fabs(first->GetRealityX()) <= std::fabs(second->GetRealityX()))
        Merge(first, second);
    else
        Merge(second, first);
}
} // namespace

void RoleBornManager::Awake() {
    // Room for a large squad up front: joins and merges during a run then allocate nothing.
    constexpr int kSquadRoom = 64;
    _soldiers.reserve(kSquadRoom);
    for (auto* list : {&_order, &_right, &_left})
        list->reserve(kSquadRoom);
    EventOnStartGame.Reserve(kSquadRoom);
    EventOnGameEnd.Reserve(kSquadRoom);
    EventOnIdleFire.Reserve(kSquadRoom);
    EventOnChangeZombie.Reserve(kSquadRoom);
    if (Transform* parent = CharParent.Get()) parent->ReserveChildren(kSquadRoom);
    // The scene may leave the sound player out; the squad always has one.
    if (!mWeaponSoundUnit) {
        auto* sound = GetComponent<WeaponSoundUnit>();
        mWeaponSoundUnit = sound ? sound : gameObject()->AddComponent<WeaponSoundUnit>();
    }
}

void RoleBornManager::LoadSoldierRes() {
    const std::string path = TextFormat::Format(Const::Path::SkinModelShow, "Player");
    _soldierObj = Resources::LoadTemplate(path);
    if (!_soldierObj) Log::Errorf("[Squad] soldier template \"%s\" not found", path.c_str());
}

void RoleBornManager::InitSoldier() {
    GamePools* pools = GamePools::Instance();
    if (!_soldierObj || !pools) return;
    GameObject* go = pools->Spawn(_soldierObj, CharParent.Get());
    if (!go) return;
    go->SetActive(true);
    // The pool keeps the world position when it sets the parent, so the local pose has to be
    // written here to bring the soldier to the squad's centre.
    go->transform()->SetLocalPosition(Vector3(0, Const::RoleOffsetY, 0));
    go->transform()->SetLocalRotation(Quaternion::identity());
    auto* role = go->GetComponent<RoleUnit>();
    if (!role) {
        Log::Error("[Squad] soldier template has no RoleUnit");
        return;
    }
    // Without a running level (a bare squad in tests) the first level's numbers apply.
    RunReferee* referee = RunReferee::Instance();
    const int levelId = referee ? referee->CurrentLevel() : 1;
    role->Init(ScriptConfigManager::Instance().InitRoleNumberConfig.GetDataByLevelID(levelId));
    role->SetInitRealityX(0);
    AddEvent(role);
    AddSoldiers(role);
}

void RoleBornManager::AddSoldiers(RoleUnit* role) {
    _soldiers.emplace_back(role);
    ChangeGun();
    SendRoleNumber();
}

void RoleBornManager::SendRoleNumber() {
    // The in-run squad counters follow every join, merge and loss.
    MessageCenter::SendMessage(MessageID::UPDATE_ROLE_NUMBER, GetRoleCount());
}

void RoleBornManager::AddEvent(RoleUnit* role) {
    EventOnStartGame.Add(SquadHandler::Bind<&RoleUnit::OnGameStart>(role));
    EventOnGameEnd.Add(SquadHandler::Bind<&RoleUnit::OnGameEnd>(role));
    EventOnIdleFire.Add(SquadHandler::Bind<&RoleUnit::OnIdleFire>(role));
    EventOnChangeZombie.Add(ZombieHandler::Bind<&RoleUnit::OnChangeZombie>(role));
}

void RoleBornManager::RemoveEvent(RoleUnit* role) {
    EventOnStartGame.Remove(SquadHandler::Bind<&RoleUnit::OnGameStart>(role));
    EventOnGameEnd.Remove(SquadHandler::Bind<&RoleUnit::OnGameEnd>(role));
    EventOnIdleFire.Remove(SquadHandler::Bind<&RoleUnit::OnIdleFire>(role));
    EventOnChangeZombie.Remove(ZombieHandler::Bind<&RoleUnit::OnChangeZombie>(role));
}

// The captive keeps its world position under the new parent, because UpdateRolePos sorts by world
// x and so gives it the slot matching where it was touched. Activation comes after the layout,
// since it starts the move towards the slot just assigned.
void RoleBornManager::CollectSoldier(RoleUnit* roleUnit, RoleUnit* /*sourceUnit*/) {
    if (!roleUnit) return;
    roleUnit->transform()->SetParent(CharParent.Get(), true);
    roleUnit->DoChangeLayerAndTag("Role", "Role");
    AddSoldiers(roleUnit);
    AddEvent(roleUnit);
    UpdateRolePos();
    roleUnit->DoActivation();
    CheckMerge(roleUnit, true);
}

void RoleBornManager::RemoveSoldiers(RoleUnit* roleBase) {
    if (!roleBase) return;
    RemoveEvent(roleBase);
    // The same pass sweeps out entries whose soldier has been destroyed, so the count sent next is
    // of live references.
    std::erase_if(_soldiers, [roleBase](const Ref<RoleUnit>& r) { return r.Get() == roleBase || !r; });
    SendRoleNumber();
    roleBase->transform()->SetParent(nullptr, true);
    // After the finish the soldiers have been sent to stand points, and a new layout would pull
    // them back into the row.
    if (roadFinish) return;
    UpdateRolePos();
    // The removed soldier still holds its old slot x, and ChangeMerge uses that as the position of
    // the gap.
    CheckMerge(roleBase, false);
    ChangeGun();
}

// The slots are centred on 0: four soldiers get -1.5, -0.5, 0.5 and 1.5 times Const::RoleOffsetX.
// Only the scratch list is sorted; _soldiers keeps its own order, which GetSoldierTarget and
// ChangeGun depend on.
void RoleBornManager::UpdateRolePos() {
    _order.clear();
    for (const Ref<RoleUnit>& r : _soldiers)
        if (RoleUnit* u = r.Get()) _order.push_back(u);
    // A stable sort leaves soldiers at the same x in their row order, so they do not swap slots
    // from one layout to the next.
    StableSortSmall(_order.begin(), _order.end(), [](const RoleUnit* a, const RoleUnit* b) {
        return a->transform()->position().x < b->transform()->position().x;
    });
    const int n = static_cast<int>(_order.size());
    const float offset = static_cast<float>(n - 1) * Const::RoleOffsetX * 0.5f;
    for (int i = 0; i < n; ++i) {
        _order[i]->SetInitRealityX(static_cast<float>(i) * Const::RoleOffsetX - offset);
        _order[i]->UpdatePosx();
    }
}

void RoleBornManager::CheckMerge(RoleUnit* roleUnit, bool isAdd) {
    StartRoutine(MergeAfterDelay(roleUnit, isAdd));
}

// The soldier is held as a Ref across the wait; if it is destroyed by then, only the gunfire sound
// is refreshed.
Routine RoleBornManager::MergeAfterDelay(Ref<RoleUnit> roleUnit, bool isAdd) {
    co_await WaitForSeconds(MergeCheckDelay);
    if (RoleUnit* unit = roleUnit.Get()) ChangeMerge(unit, isAdd);
    ChangeGun();
}

// Splits the row into the soldiers right and left of the slot of `s`, each side sorted outwards,
// then performs the first merge that fits. A newcomer tries its left neighbour, then its right.
// After a removal the pair across the gap comes first, then the two nearest on the right, then the
// two nearest on the left. A chain of merges needs a further check, such as the one RemoveSoldiers
// starts.
void RoleBornManager::ChangeMerge(RoleUnit* s, bool isAdd) {
    if (!s) return;
    if (isAdd) {
        // A newcomer that died or left before its check has no slot to merge into.
        const bool inSquad = std::any_of(_soldiers.begin(), _soldiers.end(),
                                         [s](const Ref<RoleUnit>& r) { return r.Get() == s; });
        if (!inSquad || s->mRoleState() == RoleState::Die) return;
    }
    const float x = s->GetRealityX();
    _right.clear();
    _left.clear();
    RoleUnit* nearRight = nullptr;
    RoleUnit* nearLeft = nullptr;
    // 100 is also a limit: a soldier that far from the slot is listed on its side but never
    // becomes the nearest.
    float bestRight = 100, bestLeft = 100;
    for (const Ref<RoleUnit>& r : _soldiers) {
        RoleUnit* o = r.Get();
        if (!o || o == s) continue;
        const float dist = std::fabs(o->GetRealityX() - x);
        // The row has already closed up when a removal is checked. If the leftmost of slots -1, 0
        // and 1 (in units of RoleOffsetX) leaves, the others now stand at -0.5 and 0.5, both right
        // of the gap at -1, so they are compared as a right-hand pair.
        if (o->GetRealityX() > x) {
            _right.push_back(o);
            if (dist < bestRight) bestRight = dist, nearRight = o;
        } else {
            _left.push_back(o);
            if (dist < bestLeft) bestLeft = dist, nearLeft = o;
        }
    }
    StableSortSmall(_right.begin(), _right.end(),
                    [](const RoleUnit* a, const RoleUnit* b) { return a->GetRealityX() < b->GetRealityX(); });
    StableSortSmall(_left.begin(), _left.end(),
                    [](const RoleUnit* a, const RoleUnit* b) { return a->GetRealityX() > b->GetRealityX(); });

    if (isAdd) {
        // Of the newcomer and its neighbour, the one on the centre's side survives: right of
        // centre that is the left one of the two, otherwise the right one. A slot at exactly 0
        // counts as left.
        const bool rightOfCentre = s->GetRealityX() > 0;
        // Two 1024s may still merge into 2048, but two 2048s stay apart. When both neighbours
        // match the newcomer, the left one is used.
        if (Eligible(nearLeft) && nearLeft->mNumber() != MaxMergeNumber &&
            nearLeft->mNumber() == s->mNumber()) {
            rightOfCentre ? Merge(nearLeft, s) : Merge(s, nearLeft);
        } else if (Eligible(nearRight) && nearRight->mNumber() != MaxMergeNumber &&
                   nearRight->mNumber() == s->mNumber()) {
            rightOfCentre ? Merge(s, nearRight) : Merge(nearRight, s);
        }
        return;
    }
    // Across the gap the right soldier survives whatever the distances: 4 and 4 leave an 8 on the
    // right, and the left one slides over to it.
    if (Eligible(nearRight) && Eligible(nearLeft) && nearRight->mNumber() == nearLeft->mNumber() &&
        nearRight->mNumber() != MaxMergeNumber) {
        Merge(nearRight, nearLeft);
        return;
    }
    if (_right.size() >= 2 && Eligible(_right[0]) && Eligible(_right[1]) &&
        _right[0]->mNumber() == _right[1]->mNumber() && _right[0]->mNumber() != MaxMergeNumber) {
        MergePair(_right[0], _right[1]);
        return;
    }
    if (_left.size() >= 2 && Eligible(_left[0]) && Eligible(_left[1]) &&
        _left[0]->mNumber() == _left[1]->mNumber() && _left[1]->mNumber() != MaxMergeNumber) {
        MergePair(_left[0], _left[1]);
    }
}

void RoleBornManager::ChangeGun() {
    WeaponSoundUnit* sound = mWeaponSoundUnit.Get();
    RoleUnit* strongest = nullptr;
    // The first of the largest number in list order, as a stable sort would give.
    for (const Ref<RoleUnit>& r : _soldiers)
        if (RoleUnit* u = r.Get(); u && (!strongest || u->mNumber() > strongest->mNumber())) strongest = u;
    // An empty squad, or a strongest soldier without a gun, leaves the current clip as it is.
    if (!sound || !strongest) return;
    if (WeaponUnit* gun = strongest->weaponUnit()) sound->ChangeClip(gun->mSound);
}

void RoleBornManager::ClearRole() {
    GamePools* pools = GamePools::Instance();
    for (const Ref<RoleUnit>& r : _soldiers) {
        RoleUnit* u = r.Get();
        if (!u) continue;
        // A pooled soldier lives on, so it must be unsubscribed or squad events would still reach
        // it while parked.
        RemoveEvent(u);
        // An inactive soldier counts as already returned; parking it again would put it on the
        // free stack twice.
        if (pools && u->gameObject()->activeSelf()) pools->Despawn(u->gameObject());
    }
}

// The template is loaded before InitSoldier spawns from it, and the row is emptied only after
// ClearRole has walked it.
void RoleBornManager::ChangeRoleSkin() {
    LoadSoldierRes();
    ClearRole();
    _soldiers.clear();
    InitSoldier(); // sends the new count
}

void RoleBornManager::ChangeRoleGun() {
    for (const Ref<RoleUnit>& r : _soldiers)
        if (RoleUnit* u = r.Get()) u->DoChangeGun();
}

// Sets each soldier to `number` rather than adding to it, and starts no merge check, so equal
// neighbours stay side by side.
void RoleBornManager::ForceUpNumber(int number) {
    for (const Ref<RoleUnit>& r : _soldiers)
        if (RoleUnit* u = r.Get()) u->ForceUpNumber(number);
}

void RoleBornManager::OnStartGame() {
    roadFinish = false;
    EventOnStartGame.Invoke();
    StartShoot();
}

void RoleBornManager::RoadFinish() {
    // Set before anything else so that a soldier lost from here on no longer triggers a layout or
    // a merge.
    roadFinish = true;
    StopShoot();
    // This reorders _soldiers itself, so the strongest soldier also becomes the one
    // GetSoldierTarget returns. Destroyed entries count as 0 and sink to the end.
    StableSortSmall(_soldiers.begin(), _soldiers.end(), [](const Ref<RoleUnit>& a, const Ref<RoleUnit>& b) {
        const int na = a ? a->mNumber() : 0, nb = b ? b->mNumber() : 0;
        return na > nb;
    });
    RunReferee* referee = RunReferee::Instance();
    const size_t k = referee ? referee->PlayerPoint().size() : 0;
    if (k == 0) Log::Error("[Squad] the finish has no stand points");
    // Five soldiers on three points take points 0, 1, 2, 0 and 1. The test on k guards both the
    // modulo and the referee, as k is 0 without one.
    for (size_t i = 0; i < _soldiers.size() && k > 0; ++i)
        if (RoleUnit* u = _soldiers[i].Get()) u->OnRoadFinish(referee->PlayerPoint()[i % k].Get());
    StartRoutine(IdleFireAfterDelay());
}

Routine RoleBornManager::IdleFireAfterDelay() {
    // The 2.5 s wait outlasts the 2 s walk in RoleUnit::OnRoadFinish, so the idle pose set on
    // arrival comes before the firing pose.
    co_await WaitForSeconds(IdleFireDelay);
    if (RunReferee* lc = RunReferee::Instance()) lc->OnIdleFire();
    EventOnIdleFire.Invoke();
    StartShoot();
}

void RoleBornManager::OnGameEnd() {
    EventOnGameEnd.Invoke();
    StopShoot();
}

void RoleBornManager::StartShoot() {
    if (WeaponSoundUnit* s = mWeaponSoundUnit.Get()) s->StartPlay();
}

void RoleBornManager::StopShoot() {
    if (WeaponSoundUnit* s = mWeaponSoundUnit.Get()) s->StopPlay();
}

void RoleBornManager::BoostFireRate(float scale, float seconds) {
    // Written as negations so that NaN is refused as well.
    if (!(scale > 0) || !(seconds > 0)) {
        Log::Errorf("[Squad] fire-rate boost x%g for %g s ignored", scale, seconds);
        return;
    }
    // A running x2 boost ending at 10 s that meets x1.5 for 5 s at 8 s stays x2 and now ends at 13
    // s. Once a boost has run out, its old scale no longer counts and the new one is taken as it
    // is.
    const bool running = Time::time < _fireRateUntil;
    _fireRateScale = running ? std::max(_fireRateScale, scale) : scale;
    _fireRateUntil = std::max(running ? _fireRateUntil : -1.0f, Time::time + seconds);
}

float RoleBornManager::FireRateScale() const {
    // No timer ends the boost; the stored scale is simply ignored once game time reaches the end.
    return Time::time < _fireRateUntil ? _fireRateScale : 1.0f;
}

void RoleBornManager::OnChangeZombie(Zombie* zombie) {
    EventOnChangeZombie.Invoke(zombie);
}

bool RoleBornManager::CheckWin() const {
    EnemyRoleManager* enemies = EnemyRoleManager::Instance();
    return !enemies || enemies->GetEnemyRoleCount() == 0;
}

RoleUnit* RoleBornManager::GetSoldierTarget() const {
    // The front entry may be a soldier still sliding into a merge, or null if it was destroyed.
    return _soldiers.empty() ? nullptr : _soldiers.front().Get();
}

void RoleBornManager::CheckDrop() {
    float left = -5.5f, right = 5.5f;
    if (RunReferee* lc = RunReferee::Instance()) left = lc->mLeftBoundary, right = lc->mRightBoundary;
    // Walks backwards because PlayDrop asks the referee to remove the soldier, which can shrink
    // the row during the loop; the indexes still to come stay valid. A soldier exactly on a
    // boundary stays.
    for (int i = static_cast<int>(_soldiers.size()) - 1; i >= 0; --i) {
        if (i >= static_cast<int>(_soldiers.size())) continue; // a drop may take more than one
        RoleUnit* u = _soldiers[i].Get();
        if (!u) continue;
        const float x = u->transform()->position().x;
        if (x < left)
            u->PlayDrop(LeftDropDir);
        else if (x > right)
            u->PlayDrop(RightDropDir);
    }
}
