// Field registration of the squad's component types: soldiers, bodies, ragdolls, guns,
// bullets, cubes and the gunfire sound.
#include "Squad/SquadTypes.h"

#include "Platform/Animation/Animator.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/TextMesh.h"
#include "Platform/Render/TrailRenderer.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Squad/BulletUnitBase.h"
#include "Squad/CubeUnit.h"
#include "Squad/HumanoidObj.h"
#include "Squad/NormalBullet.h"
#include "Squad/RogdollUnit.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleCom.h"
#include "Squad/RoleUnit.h"
#include "Squad/WeaponSoundUnit.h"
#include "Squad/WeaponUnit.h"

// Each call ties a type name to a builder callback that pairs a field name with a member pointer.
// The strings repeat the members' spelling exactly, odd spellings included; they are plain text,
// so renaming a member does not change them and the compiler won't notice a mismatch.
void RegisterSquadTypes() {
    TypeRegistry::Component<RoleBornManager>("RoleBornManager", [](TypeBuilder<RoleBornManager>& t) {
        t.Field("CharParent", &RoleBornManager::CharParent)
            .Field("mWeaponSoundUnit", &RoleBornManager::mWeaponSoundUnit);
    });
    // The public tween and zombieTargetTran are left out: they hold state of the running game. The
    // number is absent too, since it arrives through Init or ChangeNumber.
    TypeRegistry::Component<RoleUnit>("RoleUnit", [](TypeBuilder<RoleUnit>& t) {
        t.Field("mVictoryEffect", &RoleUnit::mVictoryEffect)
            .Field("currentAniName", &RoleUnit::currentAniName)
            .Field("pos", &RoleUnit::pos);
    });
    TypeRegistry::Component<RoleCom>("RoleCom", [](TypeBuilder<RoleCom>& t) {
        t.Field("mAnimator", &RoleCom::mAnimator)
            .Field("GunPoint", &RoleCom::GunPoint)
            .Field("FirePoint", &RoleCom::FirePoint)
            .Field("TxtBack_Number", &RoleCom::TxtBack_Number)
            .Field("TxtFront_Number", &RoleCom::TxtFront_Number)
            .Field("TxtBackTrn", &RoleCom::TxtBackTrn)
            .Field("TxtFrontTrn", &RoleCom::TxtFrontTrn)
            .Field("rogdollUnit", &RoleCom::rogdollUnit);
    });
    TypeRegistry::Component<HumanoidObj>("HumanoidObj", [](TypeBuilder<HumanoidObj>& t) {
        t.Field("animator", &HumanoidObj::animator)
            .Field("midSpine", &HumanoidObj::midSpine)
            .Field("BodyParts", &HumanoidObj::BodyParts);
    });
    // HumanoidObj is here a member of RogdollUnit that shares its name with the component type
    // registered just above.
    TypeRegistry::Component<RogdollUnit>("RogdollUnit", [](TypeBuilder<RogdollUnit>& t) {
        t.Field("HumanoidObj", &RogdollUnit::HumanoidObj)
            .Field("ShootForceMin", &RogdollUnit::ShootForceMin)
            .Field("ShootForceMax", &RogdollUnit::ShootForceMax);
    });
    // bulletobj is a raw template pointer, so it goes through a property: the value is the path
    // text, and writing it calls SetBulletPath, which loads the template. Registering the pointer
    // as a plain field would bypass that load.
    TypeRegistry::Component<WeaponUnit>("WeaponUnit", [](TypeBuilder<WeaponUnit>& t) {
        t.Field("mID", &WeaponUnit::mID)
            .Field("mDamage", &WeaponUnit::mDamage)
            .Field("mSound", &WeaponUnit::mSound)
            .Field("mRunAniParameterName", &WeaponUnit::mRunAniParameterName)
            .Field("mIdleFireAniParameterName", &WeaponUnit::mIdleFireAniParameterName)
            .Field("FirePosition", &WeaponUnit::FirePosition)
            .Property("bulletobj", &WeaponUnit::bulletPath, &WeaponUnit::SetBulletPath);
    });
    // Passes the class's own Reflect function instead of a lambda.
    TypeRegistry::Component<BulletUnitBase>("BulletUnitBase", &BulletUnitBase::Reflect);
    // Names BulletUnitBase as its base, so just the members NormalBullet adds are listed here.
    TypeRegistry::Component<NormalBullet>("NormalBullet", [](TypeBuilder<NormalBullet>& t) {
        t.Base<BulletUnitBase>()
            .Field("mTrailRenderer", &NormalBullet::mTrailRenderer)
            .Field("impactForce", &NormalBullet::impactForce)
            .Field("Cubeoffset", &NormalBullet::Cubeoffset)
            .Field("RoleTargetoffset", &NormalBullet::RoleTargetoffset);
    });
    // Registered by name alone, with no fields listed. WeaponSoundUnit, for one, gets its clip and
    // interval at run time from ChangeClip and StartPlay.
    TypeRegistry::Component<CubeUnit>("CubeUnit");
    TypeRegistry::Component<WeaponSoundUnit>("WeaponSoundUnit");
}
