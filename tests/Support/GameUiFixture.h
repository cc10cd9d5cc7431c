// A headless engine for game UI and service tests: the real Resources/ plus a temporary root
// for test templates, the widget and panel types registered, the panel manager bound to a
// fresh "/UIRoot", a "Main" object for component singletons, and frames that also step the
// game scheduler (as Main does).
#pragma once

#include "Platform/Core/Time.h"
#include "Platform/Resources/CoreTypes.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Resources/Resources.h"
#include "Platform/UI/UiTypes.h"
#include "Shell/Scheduler.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"
#include "UI/UIManager.h"
#include "UI/UiRegistration.h"

#include <filesystem>
#include <fstream>
#include <string>

class GameUiFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _oldRoots = ResourcePath::Roots();
        ResourcePath::SetRoots({resources.path(), std::string(SR_SOURCE_DIR) + "/Resources"});
        Resources::UnloadAll();
        RegisterCoreTypes();
        RegisterUiTypes();
        RegisterUiPanelTypes();
        GameObject::Create("Main");
        UIManager::Instance().Initialize();
    }
    void TearDown() override {
        UIManager::Instance().Initialize(); // panels drop what they registered before the engine goes
        EngineFixture::TearDown();
        Resources::UnloadAll();
        ResourcePath::SetRoots(_oldRoots);
    }

    // Engine frames, each followed by one scheduler step.
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Step();
            Scheduler::Instance().Update();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Writes a template below the temporary root ("Prefabs/UI/PanelA").
    void WriteTemplate(const std::string& path, const std::string& json) {
        std::filesystem::path file = std::filesystem::path(resources.path()) / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
        ResourcePath::Rescan();
    }

    TempDir resources;

private:
    std::vector<std::string> _oldRoots;
};
