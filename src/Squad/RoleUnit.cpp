// One soldier's body, gun, labels, states, touches, deaths and finish behaviour.
#include "Squad/RoleUnit.h"

#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Balance/TextFormat.h"
#include "Enemy/Zombie.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Resources/Layers.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Tween/Tweens.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/SoundManager.h"
#include "Shell/Screens.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RogdollUnit.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleCom.h"
#include "Squad/RunReferee.h"
#include "Squad/WeaponUnit.h"

#include <string>

namespace {
const Template* LoadPart(std::string_view pattern, const std::string& model) {
    // An empty model name means there is no such part and is not logged; a named template that
    // fails to load is.
    if (model.empty()) return nullptr;
    const std::string path = TextFormat::Format(pattern, model);
    const Template* t = Resources::LoadTemplate(path);
    if (!t) Log::Errorf("[Squad] template \"%s\" not found", path.c_str());
    return t;
}

// Pooled objects go back once: a second return would hand the same object out twice.
void ReturnToPool(GameObject* go) {
    if (!go || !go->activeSelf()) return;
    if (GamePools* pools = GamePools::Instance()) pools->Despawn(go);
}

RoleBornManager* Squad() {
    RunReferee* lc = RunReferee::Instance();
    return lc ? lc->mRoleBornManager.Get() : nullptr;
}
} // namespace

RoleUnit::RoleUnit() = default;

RoleCom* RoleUnit::roleCom() const {
    return _roleCom.Get();
}
WeaponUnit* RoleUnit::weaponUnit() const {
    return _weaponUnit.Get();
}
Zombie* RoleUnit::zombieTarget() const {
    return _zombieTarget.Get();
}

// The number is set first because it selects the skin, and the labels are written last because
// they belong to the new body.
void RoleUnit::Init(int32_t number) {
    _currentNumber = number;
    DoChangeModle();
    SetNumber();
    SetTexNunberActive(true);
}

void RoleUnit::ChangeNumber(int32_t number) {
    _currentNumber = number;
    DoChangeModle();
    SetNumber();
}

void RoleUnit::ForceUpNumber(int32_t number) {
    ChangeNumber(number);
}

// Replaces body and gun with those of the current number's skin. Both references are cleared
// before anything is spawned, so an early return leaves a soldier without a body or gun, a case
// the other methods test for. Old parts are destroyed, not pooled.
void RoleUnit::DoChangeModle() {
    // The gun sits on the old model: read its rhythm before the model goes.
    float remaining = 0;
    if (WeaponUnit* gun = _weaponUnit.Get()) {
        remaining = gun->GetNextTime();
        Object::Destroy(gun->gameObject());
    }
    _weaponUnit.Reset();
    if (RoleCom* old = _roleCom.Get()) Object::Destroy(old->gameObject());
    _roleCom.Reset();
    // The new body's labels have not been written yet, so the remembered value is cleared;
    // otherwise SetNumber would skip them when the number is unchanged.
    _shownNumber = INT32_MIN;

    const Skin skin = SkinManager::Instance().GetSkinData(_currentNumber);
    const Template* body = LoadPart(Const::Path::SkinModelShow, skin.Model_Player);
    GamePools* pools = GamePools::Instance();
    if (!body || !pools) return;
    GameObject* model = pools->Spawn(body, transform());
    if (!model) return;
    model->SetActive(true);
    model->transform()->SetLocalPosition(Vector3::zero());
    model->transform()->SetLocalRotation(Quaternion::identity());
    _roleCom = model->GetComponent<RoleCom>();
    if (!_roleCom) {
        Log::Errorf("[Squad] body \"%s\" has no RoleCom", skin.Model_Player.c_str());
        return;
    }
    BuildGun(skin.Model_Weapon);
    // Only a running soldier resumes fire here. The new gun receives the time read from the old
    // one, or 0 if there was none, so a change of body does not restart the rhythm.
    if (WeaponUnit* gun = _weaponUnit.Get(); gun && _roleState == RoleState::Running)
        gun->StartShoot(remaining);
    // The new body has its own animator, which has not seen the current trigger, so it is sent
    // again.
    ResetAction();
}

void RoleUnit::BuildGun(std::string_view weaponModel) {
    RoleCom* com = _roleCom.Get();
    GamePools* pools = GamePools::Instance();
    const Template* gunTemplate = LoadPart(Const::Path::WeaponModelShow, std::string(weaponModel));
    if (!com || !pools || !gunTemplate) return;
    // A body without a gun point carries the gun at its root; a missing fire point likewise falls
    // back to the gun's own transform below.
    Transform* point = com->GunPoint.Get() ? com->GunPoint.Get() : com->transform();
    GameObject* go = pools->Spawn(gunTemplate, point);
    if (!go) return;
    go->SetActive(true);
    go->transform()->SetLocalPosition(Vector3::zero());
    go->transform()->SetLocalRotation(Quaternion::identity());
    _weaponUnit = go->GetComponent<WeaponUnit>();
    WeaponUnit* gun = _weaponUnit.Get();
    if (!gun) {
        Log::Errorf("[Squad] gun \"%.*s\" has no WeaponUnit", static_cast<int>(weaponModel.size()),
                    weaponModel.data());
        return;
    }
    gun->FirePosition = com->FirePoint.Get() ? com->FirePoint.Get() : go->transform();
    // Damage is stored on the gun, so each newly built gun needs it set again.
    SetWeaponDamage();
}

void RoleUnit::DestroyGun() {
    if (WeaponUnit* gun = _weaponUnit.Get()) Object::Destroy(gun->gameObject());
    _weaponUnit.Reset();
}

// Builds the gun but does not start it; DoRuning does that for a soldier that begins to run.
void RoleUnit::DoChangeGun() {
    DestroyGun();
    BuildGun(SkinManager::Instance().GetSkinData(_currentNumber).Model_Weapon);
}

void RoleUnit::SetWeaponDamage() {
    WeaponUnit* gun = _weaponUnit.Get();
    if (!gun) return;
    const int32_t d = CommonFunction::GetDamage();
    // Multiplies before halving, in integers: number 8 with d = 3 gives 8 * 5 / 2 = 20, and number
    // 1 gives 5 / 2 = 2.
    gun->mDamage = _currentNumber * (d + 2) / 2;
}

void RoleUnit::SetNumber() {
    if (_shownNumber == _currentNumber) return;
    RoleCom* com = _roleCom.Get();
    // Returns before the number is remembered, so the labels are still written once a body exists.
    if (!com) return;
    _shownNumber = _currentNumber;
    const std::string text = std::to_string(_currentNumber);
    if (TextMesh* back = com->TxtBack_Number.Get()) back->text = text;
    if (TextMesh* front = com->TxtFront_Number.Get()) front->text = text;
}

// The two labels are exclusive: true shows the back one used for squad members, false the front
// one used for captives.
void RoleUnit::SetTexNunberActive(bool state) {
    RoleCom* com = _roleCom.Get();
    if (!com) return;
    if (Transform* back = com->TxtBackTrn.Get()) back->gameObject()->SetActive(state);
    if (Transform* front = com->TxtFrontTrn.Get()) front->gameObject()->SetActive(!state);
}

// Reaches the soldier and its direct children, not deeper levels. An unknown layer changes
// nothing, not even the tag.
void RoleUnit::DoChangeLayerAndTag(std::string_view layer, std::string_view tag) {
    const int l = Layers::NameToLayer(layer);
    if (l < 0) {
        Log::Errorf("[Squad] no layer named \"%.*s\"", static_cast<int>(layer.size()), layer.data());
        return;
    }
    GameObject* go = gameObject();
    go->layer = l;
    go->tag = tag;
    Transform* t = transform();
    for (int i = 0, n = t->childCount(); i < n; ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        child->layer = l;
        child->tag = tag;
    }
}

// Runs a state's entry action once; asking for the current state does nothing. Several methods
// below write _roleState directly and start the action themselves, so a new entry action added
// here will not reach them.
void RoleUnit::ChangeState(RoleState roleState) {
    if (roleState == _roleState) return;
    _roleState = roleState;
    switch (roleState) {
    case RoleState::Idle:
        PlayIdle();
        break;
    case RoleState::Running:
        DoRuning();
        break;
    case RoleState::IdleFire:
        PlayIdleFire();
        break;
    case RoleState::Die:
        PlayDie(false);
        break;
    case RoleState::Celebrate:
        PlayVictoryEffect();
        PlayWin();
        break;
    case RoleState::None:
        break;
    }
}

void RoleUnit::DoRuning() {
    // The gun must exist before PlayRun, which takes the name of the running animation from it.
    if (!_weaponUnit) DoChangeGun();
    PlayRun();
    if (WeaponUnit* gun = _weaponUnit.Get()) gun->StartShoot(0.12f);
}

// Turns a captive into a running member. It relies on the slot already being assigned, because
// UpdatePosx moves the soldier to _realityX.
void RoleUnit::DoActivation() {
    if (_roleState != RoleState::Running) {
        _roleState = RoleState::Running;
        DoRuning();
    }
    SetTexNunberActive(true);
    UpdatePosx();
    DOLocalRotate();
}

void RoleUnit::UpdatePosx() {
    // Layouts can follow one another within 0.1 s, so the earlier move is stopped before it
    // competes for the same position.
    if (tween.IsPlaying()) tween.Kill();
    tween = Tweens::LocalMove(transform(), Vector3(_realityX, Const::RoleOffsetY, 0), 0.1f);
}

void RoleUnit::DOLocalRotate() {
    Tweens::LocalRotate(transform(), Quaternion::identity(), Const::TimeConfig::DoRotateAnimTime);
}

void RoleUnit::SetOffsetX(float offsetX) {
    _realityX += offsetX;
    UpdatePosx();
}

void RoleUnit::Domerge() {
    // The number doubles at once, 4 to 8 for example, so a merge check during the animation
    // already sees the new value. Body and labels follow after DoMergeAnimTime, the same span the
    // absorbed soldier needs to slide in.
    _currentNumber *= 2;
    StartRoutine(MergeAnim());
}

Routine RoleUnit::MergeAnim() {
    co_await WaitForSeconds(Const::TimeConfig::DoMergeAnimTime);
    DoChangeModle();
    SetNumber();
    PlayMergeEffect();
}

void RoleUnit::DoMerged(float x) {
    // Written directly instead of through ChangeState, whose Die entry would schedule a recycle of
    // its own; here the end of the slide returns the soldier.
    _roleState = RoleState::Die;
    if (tween.IsPlaying()) tween.Kill();
    // The callback holds a Ref, so a soldier destroyed during the slide is skipped.
    Ref<RoleUnit> self = this;
    tween = Tweens::LocalMoveX(transform(), x, Const::TimeConfig::DoMergeAnimTime).OnComplete([self] {
        RoleUnit* me = self.Get();
        if (!me) return;
        if (RunReferee* lc = RunReferee::Instance()) lc->RemoveSoldier(me);
        ReturnToPool(me->gameObject());
    });
}

void RoleUnit::ResetTrigger() {
    if (currentAniName.empty()) return;
    if (RoleCom* com = _roleCom.Get())
        if (Animator* a = com->mAnimator.Get()) a->ResetTrigger(currentAniName);
}

void RoleUnit::SetAniTrigger(std::string_view name) {
    // The previous trigger is withdrawn first, since one not yet consumed could still fire after
    // the new one. The name is kept so ResetAction can repeat it on a new body.
    ResetTrigger();
    currentAniName = name;
    if (RoleCom* com = _roleCom.Get())
        if (Animator* a = com->mAnimator.Get()) a->SetTrigger(currentAniName);
}

void RoleUnit::ResetAction() {
    if (currentAniName.empty()) return;
    RoleCom* com = _roleCom.Get();
    Animator* a = com ? com->mAnimator.Get() : nullptr;
    if (!a) return;
    // Clears Idle before setting the current trigger; if the current one is Idle itself, it ends
    // up set all the same.
    a->ResetTrigger(Const::AnimtionParametersName::Idle);
    a->SetTrigger(currentAniName);
}

void RoleUnit::PlayIdle() {
    SetAniTrigger(Const::AnimtionParametersName::Idle);
}

void RoleUnit::PlayRun() {
    // Without a gun there is no animation name to use, so the pose stays as it was.
    if (WeaponUnit* gun = _weaponUnit.Get()) SetAniTrigger(gun->mRunAniParameterName);
}

void RoleUnit::PlayIdleFire() {
    if (WeaponUnit* gun = _weaponUnit.Get()) SetAniTrigger(gun->mIdleFireAniParameterName);
}

void RoleUnit::PlayWin() {
    SetAniTrigger(Const::AnimtionParametersName::Win);
}

void RoleUnit::StopGun() {
    if (WeaponUnit* gun = _weaponUnit.Get()) gun->StopShoot();
}

// `immediately` pools the soldier in this call; otherwise the body remains for RoleDieRecycleTime.
// If something else has returned it by then and it is still inactive, ReturnToPool does nothing.
void RoleUnit::PlayDie(bool immediately) {
    StopGun();
    if (immediately) {
        ReturnToPool(gameObject());
        return;
    }
    StartRoutine(RecycleAfter(Const::TimeConfig::RoleDieRecycleTime));
}

Routine RoleUnit::RecycleAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    ReturnToPool(gameObject());
}

void RoleUnit::PlayImpact() {
    // Detached first, so the falling body no longer follows the squad's parent.
    transform()->SetParent(nullptr);
    if (RoleCom* com = _roleCom.Get())
        if (RogdollUnit* ragdoll = com->rogdollUnit.Get()) ragdoll->BeBoom();
    // A soldier already in Die, for instance one sliding into a merge, gets no second recycle
    // timer. The state is set before the removal, so merge checks pass over this soldier.
    if (_roleState != RoleState::Die) {
        _roleState = RoleState::Die;
        PlayDie(false);
    }
    if (RunReferee* lc = RunReferee::Instance()) lc->RemoveSoldier(this);
}

// Same sequence as PlayImpact, but with the push given by the caller, such as (-20, 0, 0) for a
// drop off the left side.
void RoleUnit::PlayDrop(const Vector3& dir) {
    transform()->SetParent(nullptr);
    if (RoleCom* com = _roleCom.Get())
        if (RogdollUnit* ragdoll = com->rogdollUnit.Get()) ragdoll->BeShoot(dir);
    if (_roleState != RoleState::Die) {
        _roleState = RoleState::Die;
        PlayDie(false);
    }
    if (RunReferee* lc = RunReferee::Instance()) lc->RemoveSoldier(this);
}

void RoleUnit::PlayVictoryEffect() {
    if (Transform* fx = mVictoryEffect.Get()) fx->gameObject()->SetActive(true);
}

void RoleUnit::PlayMergeEffect() {
    RunReferee* lc = RunReferee::Instance();
    GameData* data = lc ? lc->mGameData.Get() : nullptr;
    GamePools* pools = GamePools::Instance();
    if (!data || !data->MergeEffect || !pools) return;
    GameObject* fx = pools->Spawn(data->MergeEffect, data->EffectParent.Get());
    if (!fx) return;
    // Placed while still inactive, so the effect becomes active at the soldier and not where it
    // was last parked.
    fx->transform()->SetPosition(transform()->position() + pos);
    fx->SetActive(true);
}

void RoleUnit::OnGameStart() {
    if (_roleState == RoleState::Running) return;
    _roleState = RoleState::Running;
    DoRuning();
}

void RoleUnit::OnGameEnd() {
    // The Celebrate entry does not stop the gun, so it is stopped here.
    StopGun();
    ChangeState(RoleState::Celebrate);
    LookAtWinTarget();
}

void RoleUnit::OnIdleFire() {
    if (_roleState != RoleState::IdleFire) {
        _roleState = RoleState::IdleFire;
        PlayIdleFire();
    }
    // Outside the state test, so a repeated call still picks a target and starts the gun.
    GetZombieTarget();
    if (WeaponUnit* gun = _weaponUnit.Get()) {
        gun->ShootSpeed();
        gun->BeginShoot();
    }
}

void RoleUnit::OnChangeZombie(Zombie* zombie) {
    // Soldiers aiming at another zombie keep their target. A null zombie matches those that have
    // none, so they search again.
    if (zombie == _zombieTarget.Get()) GetZombieTarget();
}

void RoleUnit::OnRoadFinish(Transform* target) {
    StopGun();
    if (!target) return;
    if (tween.IsPlaying()) tween.Kill();
    Ref<RoleUnit> self = this;
    // Uses world space, since the stand point is not a slot in the row. The time is fixed at 2 s
    // whatever the distance, so the whole squad arrives together.
    tween = Tweens::Move(transform(), target->position(), 2.0f).SetEase(Ease::Linear).OnComplete([self] {
        if (RoleUnit* me = self.Get()) me->PlayIdle();
    });
}

void RoleUnit::GetZombieTarget() {
    RunReferee* lc = RunReferee::Instance();
    Zombie* z = lc ? lc->GetZombie() : nullptr;
    _zombieTarget = z;
    // With no zombie left both references become null, and LateUpdate stops turning the soldier.
    zombieTargetTran = z ? z->transform() : nullptr;
}

void RoleUnit::LookAtZombie() {
    if (Transform* t = zombieTargetTran.Get()) transform()->LookAt(t->position());
}

void RoleUnit::LookAtWinTarget() {
    RunReferee* referee = RunReferee::Instance();
    Transform* look = referee ? referee->IdleLookTarget() : nullptr;
    if (!look) return;
    Vector3 at = look->position();
    at.y = transform()->position().y; // celebrate upright
    transform()->LookAt(at);
}

void RoleUnit::LateUpdate() {
    // Repeated each frame so that the aim follows a moving zombie.
    if (_roleState == RoleState::IdleFire && _zombieTarget) LookAtZombie();
}

// Kills by transform because DOLocalRotate starts a tween that `tween` does not hold. Without this
// a soldier taken from the pool again could still be moved by its previous use.
void RoleUnit::OnDisable() {
    // A pooled soldier keeps nothing of its last run in flight.
    Tweens::Kill(transform());
    tween = {};
    _zombieTarget.Reset();
    zombieTargetTran.Reset();
}

// The state decides which touches count: a running soldier reacts to obstacles, captives and
// coins, a firing one only to enemies. In the other states, Die among them, touches are ignored.
void RoleUnit::OnTriggerEnter(Collider* other) {
    GameObject* hit = other->gameObject();
    if (_roleState == RoleState::Running) {
        if (hit->CompareTag("Obstacle") || hit->CompareTag("Cube")) {
            PlayImpact();
            return;
        }
        if (hit->CompareTag("Neutral")) {
            // CollectSoldier retags the captive from "Neutral" to "Role", so the next soldier to
            // touch it does not collect it again.
            if (auto* captive = hit->GetComponent<RoleUnit>())
                if (RoleBornManager* squad = Squad()) squad->CollectSoldier(captive, this);
        }
        if (hit->CompareTag("Money")) {
            Screens::Instance().FlyCoinToCounter(hit->transform(), 1, Camera::main());
            // The amount is the scene level, so a pickup on level 3 passes 3, though a single coin
            // is shown flying.
            PlayerData::Instance().ChangeCoin(PlayerData::Instance().SceneLevel, false);
            if (SoundManager* s = SoundManager::Instance()) s->PlayCoinCollect();
            // Switched off last, after the flight has read its transform, so that no other soldier
            // picks it up.
            hit->SetActive(false);
        }
        return;
    }
    if (_roleState == RoleState::IdleFire && hit->CompareTag("Enemy")) {
        // Set before anything else so that touching a second enemy cannot turn the same soldier
        // twice.
        _roleState = RoleState::Die;
        auto* zombie = hit->GetComponentInParent<Zombie>();
        if (RunReferee* lc = RunReferee::Instance()) {
            // Asks for a zombie where the soldier stands, passing on the source hit points of the
            // one that touched it, or 0 if no Zombie is found above the collider.
            lc->GeneratorZombie(transform()->position(), zombie ? zombie->GetSourceHp() : 0);
            lc->RemoveSoldier(this);
        }
        // The soldier vanishes at once, without ragdoll or recycle delay, and only after the squad
        // has been told to drop it.
        PlayDie(true);
    }
}
