// A headless game for the enemy, column and skill tests: the real Resources/, a store in a
// temporary folder, every game type registered, the game scene's layer names, the panel root,
// and frames that also step the game scheduler (as Main does).
#pragma once

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Resources/Resources.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "Support/GameFixture.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class EnemyFixture : public GameFixture {
protected:
    static GameObject* Spawn(const std::string& path, Transform* parent = nullptr) {
        const Template* t = Resources::LoadTemplate(path);
        return t ? Resources::Instantiate(t, parent) : nullptr;
    }
};
