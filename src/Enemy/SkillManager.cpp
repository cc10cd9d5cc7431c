// Skill use: the effect is made on the running squad (or the squad root after the finish),
// placed at its offset and activated.
#include "Enemy/SkillManager.h"

#include "Config/ConfigManger.h"
#include "Config/SkillData.h"
#include "Enemy/SkillBase.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Squad/GamePools.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RunReferee.h"

#include <string>

SkillBase* SkillManager::Create(uint32_t ID) {
    RunReferee* controller = RunReferee::Instance();
    if (controller && controller->GameStatus() != Status::None) return nullptr;

    const Config::SkillData* skill = ConfigManger::Instance().GetData<Config::SkillData>(ID);
    if (!skill) {
        Log::Errorf("[Enemy] skill %u is not in the skill table", ID);
        return nullptr;
    }
    const std::string path = "Prefabs/Effect/" + skill->EffectName;
    const Template* asset = Resources::LoadTemplate(path);
    if (!asset) return nullptr; // the loader names the missing file

    Transform* parent = nullptr;
    if (RoleBornManager* squad = controller ? controller->mRoleBornManager.Get() : nullptr)
        parent = controller->IsRoadFinish() ? squad->transform() : squad->CharParent.Get();

    // Effects come from the level's pools, so a skill used again reuses its object.
    GamePools* pools = GamePools::Instance();
    GameObject* go = pools ? pools->Spawn(asset, parent) : Resources::Instantiate(asset, parent);
    SkillBase* effect = go ? go->GetComponent<SkillBase>() : nullptr;
    if (!effect) {
        Log::Errorf("[Enemy] skill effect \"%s\" has no skill component", path.c_str());
        if (go) Object::Destroy(go);
        return nullptr;
    }
    go->transform()->SetLocalPosition(effect->mOffset);
    go->transform()->SetLocalRotation(Quaternion::identity());
    go->SetActive(true);
    effect->Activation();
    UseSkill.Invoke(ID);
    return effect;
}
