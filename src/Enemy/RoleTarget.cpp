// Health column: damage, the shrinking pieces, the one-time burst that pays and frees the
// captive, and keeping the captive's looks and gun in step with the squad.
#include "Enemy/RoleTarget.h"

#include "Balance/CommonFunction.h"
#include "Balance/ScriptConfigManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Tween/Tweens.h"
#include "Player/PlayerData.h"
#include "Services/SoundManager.h"
#include "Squad/GamePools.h"
#include "Squad/RoleUnit.h"
#include "Squad/RunReferee.h"

#include <algorithm>

// Runs a breakable column whose number is its health and which carries a pooled soldier. SetNumber
// gives it health and a soldier; OnDamage then takes each hit through the number, the piece scale,
// the label and the break check, in that order. isFracture lets the break run once and also keeps
// a skin change from rebuilding a soldier already set free. OnEnable and OnDisable keep the
// subscriptions to the RunReferee skin and gun events in step with the column being active.
RoleUnit* RoleTarget::captive() const {
    return roleUnit.Get();
}

void RoleTarget::Awake() {
    isFracture = false;
    mMeshCollider = GetComponent<BoxCollider>();
    SetNumberTxt();
}

// With no RunReferee at this moment the column stays unsubscribed until it is enabled again.
void RoleTarget::OnEnable() {
    RunReferee* controller = RunReferee::Instance();
    if (!controller) return;
    // Remove before add: a column enabled twice listens once.
    controller->EventChangePlayer.Remove(_changePlayerId);
    controller->EventChangeGun.Remove(_changeGunId);
    _changePlayerId = controller->EventChangePlayer.Add([this] { ChangePlayer(); }, this);
    _changeGunId = controller->EventChangeGun.Add([this] { ChangeGun(); }, this);
}

void RoleTarget::OnDisable() {
    if (RunReferee* controller = RunReferee::Instance()) {
        controller->EventChangePlayer.Remove(_changePlayerId);
        controller->EventChangeGun.Remove(_changeGunId);
    }
    // Zeroed so that the next OnEnable does not try to remove by an id that is already gone.
    _changePlayerId = _changeGunId = 0;
}

// The number becomes both current and full health, so the share of health left starts at 1.
void RoleTarget::SetNumber(int levelID, int number) {
    _number = soureceNumber = number;
    RoleNumber = ScriptConfigManager::Instance().TargetRoleDataConfig.GetDataByLevelID(levelID);
    CreatePlayer(RoleNumber);
    SetNumberTxt();
}

void RoleTarget::CreatePlayer(int number) {
    if (GameObject* old = _playerObj.Get()) Object::Destroy(old);
    // Both references are emptied before the spawn, so a failed one leaves captive() null instead
    // of pointing at the destroyed soldier.
    _playerObj.Reset();
    roleUnit.Reset();
    const Template* asset = Resources::LoadTemplate("Prefabs/Role/Player");
    GamePools* pools = GamePools::Instance();
    GameObject* go = asset && pools ? pools->Spawn(asset, PlayerPoint.Get()) : nullptr;
    if (!go) {
        Log::Errorf("[Enemy] %s: no captive could be made from \"Prefabs/Role/Player\"",
                    gameObject()->name.c_str());
        return;
    }
    go->SetActive(true);
    go->transform()->SetLocalPosition({0, 0.5f, 0});
    go->transform()->SetLocalRotation(Quaternion::identity());
    // Stored before the RoleUnit check: an object without one is still destroyed by the next call
    // and still released by the break, while captive() stays null.
    _playerObj = go;
    RoleUnit* unit = go->GetComponent<RoleUnit>();
    if (!unit) {
        Log::Errorf("[Enemy] %s: the captive template has no RoleUnit", gameObject()->name.c_str());
        return;
    }
    roleUnit = unit;
    unit->Init(number);
    unit->SetTexNunberActive(false);
    unit->DoChangeLayerAndTag("Neutral", "Neutral");
}

void RoleTarget::ChangePlayer() {
    // A broken column's captive is free (or already in the squad): it is not ours to rebuild.
    if (isFracture || RoleNumber < 0) return;
    CreatePlayer(RoleNumber);
}

void RoleTarget::ChangeGun() {
    if (RoleUnit* unit = roleUnit.Get()) unit->DoChangeGun();
}

void RoleTarget::SetNumberTxt() {
    ::TextMesh* label = TextMesh.Get();
    // _shownNumber starts at INT32_MIN, so the first call writes the label even for 0. Without a
    // label it is left unchanged, and the text is written once there is one.
    if (!label || _shownNumber == _number) return;
    _shownNumber = _number;
    label->text = CommonFunction::NumberCommonSolution(_number);
}

void RoleTarget::OnDamage(int damage) {
    // The floor matters: ChangeState tests for exactly 0, so a hit of 50 on 30 must give 0 and not
    // -20.
    _number = std::max(0, _number - damage);
    SetFractureScale();
    SetNumberTxt();
    ChangeState();
}

void RoleTarget::SetFractureScale() {
    float r = soureceNumber > 0 ? static_cast<float>(_number) / static_cast<float>(soureceNumber) : 0.0f;
    // With r as the share of health left, a full column gives 1, cut to 0.98; r = 0.9 gives 0.95;
    // r = 0.8 gives 0.9. Below that the size stays at 0.9, so all visible shrinking falls within
    // the first fifth of the damage.
    float s = std::max(std::min(1 - 0.5f * (1 - r), 0.98f), 0.9f);
    for (const Ref<Rigidbody>& piece : rigidbodys)
        if (Rigidbody* body = piece.Get()) body->transform()->SetLocalScale({s, s, s});
}

void RoleTarget::ChangeState() {
    // Only the hit that reaches 0 breaks the column; later calls find it broken.
    if (_number != 0 || isFracture) return;
    isFracture = true;
    DoFracture();
}

void RoleTarget::DoFracture() {
    GameObject* captive = _playerObj.Get();
    // The soldier must leave the column first, because HideAfterFracture switches off the column
    // with everything still under it.
    if (captive) captive->transform()->SetParent(nullptr, true);
    if (::TextMesh* label = TextMesh.Get()) label->gameObject()->SetActive(false);
    if (BoxCollider* box = mMeshCollider.Get()) box->SetEnabled(false);
    PlayerData& player = PlayerData::Instance();
    // The pay depends on the scene level alone, not on how much health the column had.
    player.ChangeCoin(player.SceneLevel, false);
    if (SoundManager* s = SoundManager::Instance()) s->PlayCoinCollect();
    DoFractureAni();
    if (captive) Tweens::MoveY(captive->transform(), 0.5f, 0.3f).SetEase(Ease::Linear);
    StartRoutine(HideAfterFracture());
}

void RoleTarget::DoFractureAni() {
    for (const Ref<Rigidbody>& piece : rigidbodys) {
        Rigidbody* body = piece.Get();
        if (!body) continue;
        // Kinematic goes off first, since a kinematic body ignores gravity and velocity. The zero
        // velocity then lets each piece drop from rest.
        body->SetIsKinematic(false);
        body->SetUseGravity(true);
        body->SetVelocity({0, 0, 0});
    }
}

Routine RoleTarget::HideAfterFracture() {
    for (const Ref<Rigidbody>& piece : rigidbodys)
        if (Rigidbody* body = piece.Get()) Tweens::Scale(body->transform(), {0, 0, 0}, 0.5f).SetDelay(1.1f);
    co_await WaitForSeconds(2.5f);
    gameObject()->SetActive(false);
}
