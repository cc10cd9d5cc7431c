// The game's screens on the headless host, launched as the game starts: the real Resources/
// and tables, the start-up scene "Main" (managers, menu, first level), a store in a temporary
// folder, a scripted host that has videos ready, and taps on widgets by their path.
#pragma once

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PlayerData.h"
#include "Shell/GameState.h"
#include "Shell/GameTypes.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Support/TempDir.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        HostSdk::Install(std::move(h));
        host->SetAnswer("isReadyRewardVideo", "true");
        host->SetAnswer("includeAD", "true");
        LevelRun::Seed(11);
        HeadlessApp::Options options;
        options.storeDirectory = store.path();
        options.resourceRoots = resourceRoots;
        app = std::make_unique<HeadlessApp>(options);
        RegisterGameTypes();
        ASSERT_TRUE(SceneManager::LoadScene("Main"));
        flow = std::make_unique<ScreenFlow>(*app);
        // The first level loads behind the menu; the loading screen covers it meanwhile.
        WaitLoaded();
        ASSERT_TRUE(Showing("MenuUI"));
        // The launch offers the day's sign-in over the menu; a player claims it to go on. The
        // tests start from no coins all the same.
        ASSERT_TRUE(flow->DismissDaily());
        PlayerData::Instance().ChangeCoin(-PlayerData::Instance().Gold, false);
        Time::timeScale = 1;
    }
    void TearDown() override {
        GameState::ResetForTests(); // while the engine still lives
        flow.reset();
        app.reset();
        HostSdk::Install(nullptr);
    }

    // Runs until a level load has finished and its loading screen is gone.
    void WaitLoaded() {
        // A load starts at most a frame after the launch or the move that asked for it.
        app->RunUntil([] { return UIManager::Instance().IsTheUIShowing("LoadingUI"); }, 3);
        app->RunUntil([] { return !UIManager::Instance().IsTheUIShowing("LoadingUI"); }, 60 * 20);
        Frames(2);
    }
    // Frames as the game runs them (Main steps the scheduler).
    void Frames(int n = 1) { app->RunFrames(n); }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    static GameObject* Widget(const std::string& panel, const std::string& path) {
        return ScreenFlow::Widget(panel, path);
    }
    // A finger down and up on the widget, as a player would tap it, and a few frames after.
    void Tap(const std::string& panel, const std::string& path) {
        ASSERT_TRUE(flow->Tap(panel, path)) << panel << "/" << path;
    }
    // The host reports the video as watched; the reward runs two frames later.
    void WatchVideo() {
        ScriptedHost::SendCallback("ShowAwardVideoCallBack");
        Frames(3);
    }
    [[nodiscard]] static bool Showing(const char* panel) {
        return UIManager::Instance().IsTheUIShowing(panel);
    }
    [[nodiscard]] static bool Active(const std::string& panel, const std::string& path) {
        GameObject* go = Widget(panel, path);
        return go && go->activeInHierarchy();
    }

    TempDir store;
    std::vector<std::string> resourceRoots; // set before SetUp to load other assets; empty: the game's
    ScriptedHost* host = nullptr;
    std::unique_ptr<HeadlessApp> app;
    std::unique_ptr<ScreenFlow> flow;
};
