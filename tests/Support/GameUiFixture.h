// A headless engine for game UI and service tests: the real Resources/ plus a temporary root
// for test templates, the widget and panel types registered, the panel manager bound to a
// fresh "/UIRoot", a "Main" object for component singletons, and frames that also step the
// game scheduler (as Main does).
#pragma once

#include "Platform/Core/Time.h"
#include "Platform/Resources/CoreTypes.h"
#include "Platform/UI/UiTypes.h"
#include "Shell/GameState.h"
#include "Shell/Scheduler.h"
#include "Support/ResourceRootFixture.h"
#include "UI/UIManager.h"
#include "UI/UiRegistration.h"

#include <string>

class GameUiFixture : public ResourceRootFixture {
protected:
    GameUiFixture() : ResourceRootFixture({std::string(SR_SOURCE_DIR) + "/Resources"}) {}

    void SetUp() override {
        ResourceRootFixture::SetUp();
        RegisterCoreTypes();
        RegisterUiTypes();
        RegisterUiPanelTypes();
        GameObject::Create("Main");
        UIManager::Instance().Initialize();
    }
    void TearDown() override {
        GameState::ResetForTests(); // while the engine still lives
        ResourceRootFixture::TearDown();
    }

    // Engine frames, each followed by one scheduler step.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Step();
            Scheduler::Instance().Update();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
};
