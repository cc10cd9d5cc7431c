// A headless game for tests of the run: the real Resources/, a store in a temporary folder,
// every game type registered, the game scene's layer names, the "Main" object with the
// managers it brings up (in its order), and frames that also step the game scheduler.
#pragma once

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Player/PlayerData.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "Support/TempDir.h"
#include "UI/SkinManager.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Options o;
        o.storeDirectory = store.path();
        app = std::make_unique<HeadlessApp>(o);
        RegisterGameTypes();
        // The game scene's layers, which the road, squad and enemy templates name.
        Engine::Current().System<PhysicsWorld>().SetLayerNames(
            {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Role", "Neutral",
             "Enemy", "Bullet", "Obstacle", "Ground", "Trigger", "Ragdoll", "Money"});
        GameObject::Create("Main");
        ConfigManger::Instance().Initialize();
        UIManager::Instance().Initialize();
        PlayerData::Instance().Initialize();
        SkinManager::Instance().Initialize();
        ScriptConfigManager::Instance().Initialize();
        Time::timeScale = 1;
    }
    void TearDown() override {
        UIManager::Instance().Initialize();
        app.reset();
        Time::timeScale = 1;
    }

    // Frames as Main would run them: the engine frame, then one scheduler step.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            app->RunFrame();
            Scheduler::Instance().Update();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // A collider carrying `tag`, to hand to trigger callbacks.
    static Collider* Toucher(const std::string& tag) {
        GameObject* go = GameObject::Create("Toucher-" + tag);
        go->tag = tag;
        return go->AddComponent<BoxCollider>();
    }

    TempDir store;
    std::unique_ptr<HeadlessApp> app;
};
