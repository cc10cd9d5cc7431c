/*
 * Turns a name such as skill-3 into a running scene built from the game's own prefabs and
 * managers. The number is parsed first, then the configuration and managers are initialised, and
 * after them come layers, stage, road, squad and targets. Layers has to precede Road, which looks
 * its layer up by name. The level object ties the rest together: it carries the game data, the
 * controller and finally SkillDemo, which steps the scheduler on each update and fires the skill
 * once.
 */
#include "SkillScene.h"

#include "SceneStage.h"

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/SkillManager.h"
#include "Enemy/Zombie.h"
#include "Level/LevelController.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Resources/Resources.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Shell/Scheduler.h"
#include "Squad/CubeUnit.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"
#include "Squad/WeaponUnit.h"

#include <charconv>
#include <string>

namespace {

// Steps the game scheduler (as Main does) and uses the skill once the squad has fired a while.
class SkillDemo : public Component {
public:
    uint32_t skill = 0;
    // Compared with Time::time itself, not with the time since this component was added.
    float useAt = 0.6f;

    void Update() override {
        Scheduler::Instance().Update();
        if (skill && !_used && Time::time >= useAt) {
            // Set before the call because the time condition stays true on later frames; the skill
            // is created once.
            _used = true;
            SkillManager::Instance().Create(skill);
        }
    }

private:
    bool _used = false;
};

// The names are set first because the pairs below are resolved through NameToLayer. A pair that is
// not listed, such as Bullet with Enemy or Bullet with Obstacle, keeps the setting the physics
// world already has.
void Layers() {
    auto& world = Engine::Current().System<PhysicsWorld>();
    world.SetLayerNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Role",
                         "Neutral", "Enemy", "Bullet", "Obstacle", "Ground", "Trigger", "Ragdoll", "Money"});
    const char* ignore[][2] = {{"Bullet", "Bullet"},   {"Bullet", "Role"},    {"Bullet", "Neutral"},
                               {"Bullet", "Ground"},   {"Bullet", "Ragdoll"}, {"Role", "Role"},
                               {"Ragdoll", "Role"},    {"Ragdoll", "Enemy"},  {"Enemy", "Enemy"},
                               {"Neutral", "Neutral"}, {"Ragdoll", "Neutral"}};
    for (auto& p : ignore)
        Physics::IgnoreLayerCollision(Physics::NameToLayer(p[0]), Physics::NameToLayer(p[1]));
}

void Road() {
    GameObject* ground = GameObject::Create("Ground");
    ground->layer = Physics::NameToLayer("Ground");
    // For a unit box, centre -0.5 and height 1 put the top face at y 0, where the soldiers stand.
    // The length of 80 around z 30 covers -10 to 70, well past the last enemy row at z 33.
    ground->transform()->SetPosition({0, -0.5f, 30});
    ground->transform()->SetLocalScale({9, 1, 80});
    ground->AddComponent<BoxCollider>();
    auto* r = ground->AddComponent<MeshRenderer>();
    r->mesh = PrimitiveType::Box;
    r->color = Color(0.32f, 0.34f, 0.38f);
}

// Gives null when nothing was instantiated, so callers that go on to use the object test it first.
GameObject* Place(const char* path, Vector3 at) {
    GameObject* go = Resources::Instantiate(Resources::LoadTemplate(path));
    if (go) go->transform()->SetPosition(at);
    return go;
}

// Connects the game data, the soldier manager and the controller before the first soldier is
// spawned. Effects and Bullets are children of the level, while Chars and Squad are created
// without a parent.
void Squad(GameObject* level) {
    Transform* effects = GameObject::Create("Effects", level->transform())->transform();
    Transform* bullets = GameObject::Create("Bullets", level->transform())->transform();
    auto* data = level->AddComponent<GameData>();
    data->EffectParent = effects;
    data->BulletParent = bullets;
    data->SetRoleTargetEffectPath("Prefabs/Effect/Hit_RoleTarget");
    data->SetCubeEffectPath("Prefabs/Effect/Hit_Cube");
    Transform* chars = GameObject::Create("Chars")->transform();
    auto* squad = GameObject::Create("Squad")->AddComponent<RoleBornManager>();
    squad->CharParent = chars;
    auto* controller = level->AddComponent<LevelController>();
    controller->mGameData = data;
    controller->mRoleBornManager = squad;
    // Has to come before the loop, which spawns copies of soldierObj().
    squad->LoadSoldierRes();
    const int numbers[] = {8, 16, 32, 16, 8};
    for (int i = 0; i < 5; ++i) {
        GameObject* go = GamePools::Instance()->Spawn(squad->soldierObj(), chars);
        // One failed spawn ends the squad here; soldiers already placed stay and keep shooting.
        if (!go) return;
        go->SetActive(true);
        go->transform()->SetPosition({-2.0f + static_cast<float>(i), 0, 0});
        auto* unit = go->GetComponent<RoleUnit>();
        unit->Init(numbers[i]);
        if (WeaponUnit* gun = unit->weaponUnit()) gun->StartShoot();
    }
}

// Lines the targets up by distance from the squad at z 0: columns at 12 and 17, the obstacle at
// 21, cubes at 24, enemies from 28 to 33. A prefab that cannot be instantiated leaves a gap and
// the others are still placed.
void Targets() {
    const float columns[][2] = {{-2.5f, 12}, {2.5f, 12}, {0, 17}};
    for (auto& c : columns)
        if (GameObject* go = Place("Prefabs/Level/Column", {c[0], 0, c[1]}))
            go->GetComponent<RoleTarget>()->SetNumber(3, 900);
    Place("Prefabs/Level/Obstacle", {1.2f, 0, 21});
    for (int i = 0; i < 3; ++i)
        if (GameObject* cube = Place("Prefabs/Level/Cube", {-2.0f + 1.2f * static_cast<float>(i), 0.55f, 24}))
            cube->GetComponent<CubeUnit>()->SetNumber(40);
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 6; ++i) {
            // Alternates the two prefabs like a chessboard: row 0 starts with Zombie2, row 1 with
            // Zombie1.
            const char* path = (row + i) % 2 ? "Prefabs/Enemy/Zombie1" : "Prefabs/Enemy/Zombie2";
            GameObject* go = Place(path, {-3.0f + 1.2f * static_cast<float>(i), 0, 28.0f + 2.5f * row});
            auto* z = go ? go->GetComponent<Zombie>() : nullptr;
            if (!z) continue;
            // Half a turn about y points them down the road toward the squad.
            go->transform()->SetEulerAngles({0, 180, 0});
            z->mSpeed = 0;
            z->SetHp(3000);
            z->OnIdleFire(); // fighting: shown HP, takes hits
        }
}

} // namespace

// Creates nothing until the name has been accepted, so after false the caller can go on to build
// another scene.
bool BuildSkillScene(std::string_view name) {
    if (!name.starts_with("skill-")) return false;
    uint32_t skill = 0;
    const std::string_view digits = name.substr(6);
    // The text after the six-character prefix has to begin with a digit: "skill-12" gives 12,
    // while "skill-", "skill-x" and a number above 4294967295 are refused.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), skill).ec != std::errc()) return false;
    GameObject::Create("Main"); // the pools' home, as in the game
    ConfigManger::Instance().Initialize();
    PlayerData::Instance().Initialize();
    SkinManager::Instance().Initialize();
    ScriptConfigManager::Instance().Initialize();
    Layers();
    BuildSceneStage({.cameraPosition = {0, 11, -8},
                     .cameraAngles = {35, 0, 0},
                     .fieldOfView = 60,
                     .fogStart = 30,
                     .fogEnd = 80});
    Road();
    GameObject* level = GameObject::Create("Level");
    Squad(level);
    Targets();
    auto* demo = level->AddComponent<SkillDemo>();
    demo->skill = skill;
    return true;
}
