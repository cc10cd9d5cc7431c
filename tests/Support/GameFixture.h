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
#include "Player/SkinManager.h"
#include "Shell/GameState.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "Support/TempDir.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// The headless game alone: a store in a temporary folder, every game type registered, and
// frames that also step the game scheduler, as Main does.
class HeadlessGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Options o;
        o.storeDirectory = store.path();
        app = std::make_unique<HeadlessApp>(o);
        RegisterGameTypes();
    }
    void TearDown() override {
        GameState::ResetForTests(); // while the engine still lives
        app.reset();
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

// Plus the game scene's layer names and the "Main" object with the managers it brings up.
class GameFixture : public HeadlessGameFixture {
protected:
    void SetUp() override {
        HeadlessGameFixture::SetUp();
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
};
