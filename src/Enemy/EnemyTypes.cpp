// Field registration of the enemy folder's component types: zombies and their manager, colour
// and cut-body pieces, columns, damage numbers, skill effects and skill zones.
#include "Enemy/EnemyTypes.h"

#include "Enemy/DestroyThisTimed.h"
#include "Enemy/EnemyColor.h"
#include "Enemy/EnemyCutBody.h"
#include "Enemy/EnemyCutBodyNew.h"
#include "Enemy/EnemyRoleManager.h"
#include "Enemy/HPItem.h"
#include "Enemy/HPManager.h"
#include "Enemy/InstigateSkilTrigger.h"
#include "Enemy/InstigateSkillUnit.h"
#include "Enemy/LightningSkillUnit.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/ShitBullet.h"
#include "Enemy/ShitSkillUnit.h"
#include "Enemy/SkillBase.h"
#include "Enemy/SkillFactory.h"
#include "Enemy/SkillTrigger.h"
#include "Enemy/TruckSkillTrigger.h"
#include "Enemy/Zombie.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleBurst.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIText.h"

namespace {
// Registers the enemy folder's component types under text names, with the members that can be
// reached by name. RegisterEnemyTypes is the way in: it sets the EnemyState names, registers the
// zombie, body and damage number types, and ends with RegisterSkillTypes. Most registrations pass
// a lambda that pairs a text name with a member pointer, so renaming a C++ member does not change
// its text name. CutBodyForces adds the three throw settings for both cut-body classes.
template <class T> void CutBodyForces(TypeBuilder<T>& t) {
    t.Field("MinForce", &T::MinForce).Field("MaxForce", &T::MaxForce).Field("AngularSpeed", &T::AngularSpeed);
}

// SkillBase goes first, ahead of the four effects that name it as their base and so do not list
// mOffset again.
void RegisterSkillTypes() {
    TypeRegistry::Component<SkillBase>(
        "SkillBase", [](TypeBuilder<SkillBase>& t) { t.Field("mOffset", &SkillBase::mOffset); });
    // mDuration sets both how long the guns are boosted and how long the effect stays on the road.
    // mFireRate is a factor: 2 means twice as many shots.
    TypeRegistry::Component<InstigateSkillUnit>("InstigateSkillUnit", [](TypeBuilder<InstigateSkillUnit>& t) {
        t.Base<SkillBase>()
            .Field("mDuration", &InstigateSkillUnit::mDuration)
            .Field("mFireRate", &InstigateSkillUnit::mFireRate);
    });
    // The interval is raised to at least 0.05 when it is used, so a value of 0 does not mean a
    // strike on every frame. mBolt and mSparks may stay unset; a strike then does its damage
    // without them.
    TypeRegistry::Component<LightningSkillUnit>("LightningSkillUnit", [](TypeBuilder<LightningSkillUnit>& t) {
        t.Base<SkillBase>()
            .Field("mDuration", &LightningSkillUnit::mDuration)
            .Field("mDamage", &LightningSkillUnit::mDamage)
            .Field("mStrikeInterval", &LightningSkillUnit::mStrikeInterval)
            .Field("mFlashTime", &LightningSkillUnit::mFlashTime)
            .Field("mBolt", &LightningSkillUnit::mBolt)
            .Field("mSparks", &LightningSkillUnit::mSparks);
    });
    TypeRegistry::Component<ShitSkillUnit>("ShitSkillUnit", [](TypeBuilder<ShitSkillUnit>& t) {
        t.Base<SkillBase>()
            .Field("mBullet", &ShitSkillUnit::mBullet)
            .Field("mCount", &ShitSkillUnit::mCount)
            .Field("mIntervalTime", &ShitSkillUnit::mIntervalTime)
            .Field("mDelayTime", &ShitSkillUnit::mDelayTime);
    });
    // The text name keeps the member's leading underscore. Taking the member's address here also
    // requires it to stay accessible from this function.
    TypeRegistry::Component<TruckSkillTrigger>("TruckSkillTrigger", [](TypeBuilder<TruckSkillTrigger>& t) {
        t.Base<SkillBase>()
            .Field("mSpeed", &TruckSkillTrigger::mSpeed)
            .Field("mDuration", &TruckSkillTrigger::mDuration)
            .Field("mDamage", &TruckSkillTrigger::mDamage)
            .Field("mThrowSpeed", &TruckSkillTrigger::mThrowSpeed)
            .Field("_rigidbody", &TruckSkillTrigger::_rigidbody);
    });
    // The base here is BulletUnitBase, not SkillBase. mBurstEffect is registered as a property
    // with a reader and a setter, where the other entries point straight at a member.
    TypeRegistry::Component<ShitBullet>("ShitBullet", [](TypeBuilder<ShitBullet>& t) {
        t.Base<BulletUnitBase>()
            .Field("mTrailRenderer", &ShitBullet::mTrailRenderer)
            .Field("mLift", &ShitBullet::mLift)
            .Field("mRadius", &ShitBullet::mRadius)
            .Property("mBurstEffect", &ShitBullet::burstEffectPath, &ShitBullet::SetBurstEffectPath);
    });
    // The text name is spelled mSkiiID like the member; data that uses this name stops matching if
    // the text alone is changed.
    TypeRegistry::Component<SkillTrigger>(
        "SkillTrigger", [](TypeBuilder<SkillTrigger>& t) { t.Field("mSkiiID", &SkillTrigger::mSkiiID); });
    // This type and the next are registered by name only, with no members to fill in.
    TypeRegistry::Component<SkillFactory>("SkillFactory");
    TypeRegistry::Component<InstigateSkilTrigger>("InstigateSkilTrigger");
}
} // namespace

void RegisterEnemyTypes() {
    // This list is written by hand, so a new EnemyState value has no text name until it is added
    // here too.
    EnumNames<EnemyState>::Set({{"None", EnemyState::None},
                                {"Idle", EnemyState::Idle},
                                {"Searching", EnemyState::Searching},
                                {"Die", EnemyState::Die}});
    // Only the template paths are registered; the live list and the events are run-time state that
    // spawning fills.
    TypeRegistry::Component<EnemyRoleManager>("EnemyRoleManager", [](TypeBuilder<EnemyRoleManager>& t) {
        t.Field("SourceZombieObj", &EnemyRoleManager::SourceZombieObj);
    });
    // Hit points are not among the fields, because the manager sets them through SetHp after
    // creating the zombie.
    TypeRegistry::Component<Zombie>("Zombie", [](TypeBuilder<Zombie>& t) {
        t.Field("mSpeed", &Zombie::mSpeed)
            .Field("LookTarget", &Zombie::LookTarget)
            .Field("mAnimator", &Zombie::mAnimator)
            .Field("hpLabel", &Zombie::hpLabel);
    });
    TypeRegistry::Component<RoleTarget>("RoleTarget", [](TypeBuilder<RoleTarget>& t) {
        t.Field("TextMesh", &RoleTarget::TextMesh)
            .Field("mAnimator", &RoleTarget::mAnimator)
            .Field("PlayerPoint", &RoleTarget::PlayerPoint)
            .Field("rigidbodys", &RoleTarget::rigidbodys)
            .Field("RoleNumber", &RoleTarget::RoleNumber);
    });
    TypeRegistry::Component<EnemyColor>("EnemyColor", [](TypeBuilder<EnemyColor>& t) {
        t.Field("Renderers", &EnemyColor::Renderers).Field("RandomColors", &EnemyColor::RandomColors);
    });
    TypeRegistry::Component<EnemyCutBody>("EnemyCutBody", [](TypeBuilder<EnemyCutBody>& t) {
        t.Field("IntactBody", &EnemyCutBody::IntactBody)
            .Field("BodyPart1", &EnemyCutBody::BodyPart1)
            .Field("BodyPart2", &EnemyCutBody::BodyPart2);
        // The two cut-body classes share only an interface without data, so the helper is a
        // template and needs these three member names in each.
        CutBodyForces(t);
    });
    TypeRegistry::Component<EnemyCutBodyNew>("EnemyCutBodyNew", [](TypeBuilder<EnemyCutBodyNew>& t) {
        // The same text name refers to a Rigidbody here but to a GameObject in EnemyCutBody.
        t.Field("IntactBody", &EnemyCutBodyNew::IntactBody);
        CutBodyForces(t);
    });
    TypeRegistry::Component<DestroyThisTimed>("DestroyThisTimed", [](TypeBuilder<DestroyThisTimed>& t) {
        t.Field("destroyTime", &DestroyThisTimed::destroyTime);
    });
    // RTParent may stay unset: the manager then builds its own layer the first time it needs one.
    TypeRegistry::Component<HPManager>("HPManager", [](TypeBuilder<HPManager>& t) {
        t.Field("ObjHP", &HPManager::ObjHP).Field("RTParent", &HPManager::RTParent);
    });
    // Without Txt_hp, SetValue returns early and the number keeps whatever text it had.
    TypeRegistry::Component<HPItem>("HPItem",
                                    [](TypeBuilder<HPItem>& t) { t.Field("Txt_hp", &HPItem::Txt_hp); });
    // RegisterSkillTypes is local to this file, so the skill types are registered through this
    // call.
    RegisterSkillTypes();
}
