// A headless game for level-flow unit tests: the real Resources/, a store in a temporary
// folder, every game type registered, and frames that also step the game scheduler.
#pragma once

#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Physics/BoxCollider.h"
#include "Shell/GameTypes.h"
#include "Shell/Scheduler.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        HeadlessApp::Options o;
        o.storeDirectory = store.path();
        app = std::make_unique<HeadlessApp>(o);
        RegisterGameTypes();
    }
    void TearDown() override { app.reset(); }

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
