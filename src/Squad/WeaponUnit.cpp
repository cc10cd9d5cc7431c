// Gun rhythm and the launch of pooled bullets.
#include "Squad/WeaponUnit.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Player/PlayerData.h"
#include "Squad/BulletUnitBase.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RunReferee.h"

#include <algorithm>

namespace {
// Frame times are float sums of 1/60 s: a shot due "now" may read a hair early.
constexpr float kDueSlack = 1e-4f;

// A rally of the squad shortens every gun's interval while it lasts.
float SquadFireRateScale() {
    RunReferee* lc = RunReferee::Instance();
    RoleBornManager* squad = lc ? lc->mRoleBornManager.Get() : nullptr;
    // The scale divides the interval, so 1 leaves the rhythm unchanged when there is no referee or
    // squad.
    return squad ? squad->FireRateScale() : 1.0f;
}
} // namespace

void WeaponUnit::SetBulletPath(std::string path) {
    _bulletPath = std::move(path);
    // An empty path clears the template without an error; a path that fails to load is logged and
    // also leaves null, and DoShoot then fires nothing.
    bulletobj = _bulletPath.empty() ? nullptr : Resources::LoadTemplate(_bulletPath);
    if (!_bulletPath.empty() && !bulletobj)
        Log::Errorf("[Squad] gun bullet \"%s\" not found", _bulletPath.c_str());
}

void WeaponUnit::ShootSpeed() {
    _shootSpeed = std::clamp(static_cast<float>(PlayerData::Instance().ShootSpeed), 0.0f, 1.0f);
}

void WeaponUnit::StartShoot() {
    ShootSpeed();
    BeginShoot();
}

void WeaponUnit::BeginShoot() {
    if (_delayed.IsSet()) StopRoutine(_delayed);
    _delayed = {};
    _beginShoot = true;
    // Backdates the last shot by a full interval so the next Update finds one due: at time 10 with
    // 0.5 s, _time becomes 9.5.
    _time = Time::time - _shootSpeed;
}

void WeaponUnit::StartShoot(float time) {
    ShootSpeed();
    // Just the waiting start is replaced; a gun already firing keeps firing during the delay.
    if (_delayed.IsSet()) StopRoutine(_delayed);
    _delayed = StartRoutine(BeginShootAfter(time));
}

Routine WeaponUnit::BeginShootAfter(float time) {
    co_await WaitForSeconds(time);
    // Cleared first, or BeginShoot would stop the very routine it is being called from.
    _delayed = {};
    BeginShoot();
}

void WeaponUnit::StopShoot() {
    // A start still waiting would switch the gun back on after it was stopped.
    if (_delayed.IsSet()) StopRoutine(_delayed);
    _delayed = {};
    _beginShoot = false;
}

float WeaponUnit::CurrentInterval() const {
    return _shootSpeed / SquadFireRateScale();
}

float WeaponUnit::GetNextTime() const {
    // With a 0.5 s interval and a shot 0.2 s ago this gives 0.3; an overdue shot gives 0.
    return std::max(0.0f, CurrentInterval() - (Time::time - _time));
}

void WeaponUnit::OnEnable() {
    _beginShoot = false;
    _delayed = {};
}

void WeaponUnit::Update() {
    if (!_beginShoot || Time::time - _time + kDueSlack < CurrentInterval()) return;
    // Counts from now, not from the due time, so a long frame yields one shot and no catch-up
    // burst.
    _time = Time::time;
    DoShoot();
}

void WeaponUnit::DoShoot() {
    Transform* fire = FirePosition.Get();
    GamePools* pools = GamePools::Instance();
    if (!bulletobj || !fire || !pools) return;
    Transform* parent = nullptr;
    if (RunReferee* lc = RunReferee::Instance())
        if (GameData* data = lc->mGameData.Get()) parent = data->BulletParent.Get();
    GameObject* bullet = pools->Spawn(bulletobj, parent);
    if (!bullet) return;
    bullet->transform()->SetPositionAndRotation(fire->position(), fire->rotation());
    auto* unit = bullet->GetComponent<BulletUnitBase>();
    // Activated after placement, so code reacting to activation finds the bullet at the fire
    // point.
    bullet->SetActive(true);
    ++_shotCount;
    if (!unit) return;
    // Damage is set before the bullet starts moving.
    unit->mDamage = mDamage;
    unit->StartMove();
}
