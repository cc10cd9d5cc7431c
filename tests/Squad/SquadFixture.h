// A headless game for the squad tests: the real Resources/, a store in a temporary folder,
// the game scene's layers, the managers Main brings up, and a small level: a controller with
// its effect and bullet parents, the soldiers' parent and the squad manager.
#pragma once

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Level/LevelController.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Resources/Resources.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "Squad/GameData.h"
#include "Squad/GamePools.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"
#include "Support/GameFixture.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class SquadFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        GameObject* level = GameObject::Create("Level");
        effects = GameObject::Create("Effects", level->transform())->transform();
        bullets = GameObject::Create("Bullets", level->transform())->transform();
        data = level->AddComponent<GameData>();
        data->EffectParent = effects;
        data->BulletParent = bullets;
        data->SetMergeEffectPath("Prefabs/Effect/Merge");
        chars = GameObject::Create("Chars")->transform();
        squad = GameObject::Create("Squad")->AddComponent<RoleBornManager>();
        squad->CharParent = chars;
        controller = level->AddComponent<LevelController>();
        controller->mGameData = data;
        controller->mRoleBornManager = squad;
        squad->LoadSoldierRes();
    }
    // A fresh game for the next case of a table.
    void Reset() {
        TearDown();
        SetUp();
    }

    // A pooled soldier of `number` standing at world x, not yet in the squad (a captive).
    RoleUnit* Captive(int number, float x) {
        GameObject* go = GamePools::Instance()->Spawn(squad->soldierObj(), nullptr);
        go->SetActive(true);
        go->transform()->SetPosition({x, 0.5f, 0});
        auto* unit = go->GetComponent<RoleUnit>();
        unit->Init(number);
        unit->SetTexNunberActive(false);
        unit->DoChangeLayerAndTag("Neutral", "Neutral");
        return unit;
    }
    // A captive joins the squad at world x, as when a running soldier touches it.
    RoleUnit* Join(int number, float x) {
        RoleUnit* unit = Captive(number, x);
        squad->CollectSoldier(unit, nullptr);
        return unit;
    }
    // Builds a row left to right with these numbers. The soldiers join with distinct numbers
    // (no merges) and take theirs afterwards, so equal neighbours can stand side by side.
    void Row(const std::vector<int>& numbers) {
        std::vector<RoleUnit*> units;
        int placeholder = 2;
        for (size_t i = 0; i < numbers.size(); ++i, placeholder *= 2) {
            units.push_back(Join(placeholder, static_cast<float>(i) * 0.8f));
            Seconds(0.3f);
        }
        for (size_t i = 0; i < units.size(); ++i)
            units[i]->ChangeNumber(numbers[i]);
        Frames(1);
    }
    // Numbers of the squad from left to right by slot.
    [[nodiscard]] std::vector<int> Numbers() const {
        std::vector<RoleUnit*> units;
        for (const Ref<RoleUnit>& r : squad->soldiers())
            if (r) units.push_back(r.Get());
        std::sort(units.begin(), units.end(),
                  [](RoleUnit* a, RoleUnit* b) { return a->GetRealityX() < b->GetRealityX(); });
        std::vector<int> out;
        for (RoleUnit* u : units)
            out.push_back(u->mNumber());
        return out;
    }
    GameData* data = nullptr;
    LevelController* controller = nullptr;
    RoleBornManager* squad = nullptr;
    Transform* chars = nullptr;
    Transform* effects = nullptr;
    Transform* bullets = nullptr;
};
