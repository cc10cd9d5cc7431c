// The game's screens on the headless host: the real Resources/ and tables, a store in a
// temporary folder, a scripted host that has videos ready, the managers started in the
// start-up order, touch routing on "/UIRoot", and taps on widgets by their path.
#pragma once

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Player/PlayerData.h"
#include "Services/InlandSdkTools.h"
#include "Shell/GameTypes.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Shell/Scheduler.h"
#include "Support/TempDir.h"
#include "UI/SkinManager.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <array>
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
        HeadlessApp::Options options;
        options.storeDirectory = store.path();
        app = std::make_unique<HeadlessApp>(options);
        PlayerPrefs::SetDirectory(store.path());
        RegisterGameTypes();
        GameObject::Create("Main"); // component singletons live under it
        ConfigManger::Instance().Initialize();
        UIManager::Instance().Initialize();
        if (GameObject* root = GameObject::Find("/UIRoot"); root && !root->GetComponent<EventSystem>())
            root->AddComponent<EventSystem>();
        PlayerData::Instance().Initialize();
        SkinManager::Instance().Initialize();
        ScriptConfigManager::Instance().Initialize();
        LevelManager::Instance().Initialize();
        InlandSdkTools::instance(); // the bridge object the host's callbacks go to
        Time::timeScale = 1;
    }
    void TearDown() override {
        UIManager::Instance().Initialize(); // panels drop their listeners before the engine goes
        app.reset();
        HostSdk::Install(nullptr);
        Time::timeScale = 1;
    }

    // Frames as the game runs them: the engine's frame, then one scheduler step (as Main does).
    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            app->RunFrame();
            Scheduler::Instance().Update();
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // The object at `path` below a showing panel's view ("MenuUI", "ClickStart").
    static GameObject* Widget(const std::string& panel, const std::string& path) {
        GameObject* view = UIManager::Instance().GetViewByName(panel);
        Transform* t = view ? (path.empty() ? view->transform() : view->transform()->Find(path)) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    // Screen point at the centre of a widget's rectangle.
    static Vector2 ScreenPoint(GameObject* go) {
        auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rt) return {};
        std::array<Vector3, 4> c;
        rt->GetWorldCorners(c);
        const Vector3 mid = (c[0] + c[2]) * 0.5f;
        return RectTransformUtility::WorldToScreenPoint(UIManager::Instance().UICamera(), mid);
    }
    // A finger down and up on the widget, as a player would tap it, and a frame after.
    void Tap(const std::string& panel, const std::string& path) {
        GameObject* go = Widget(panel, path);
        ASSERT_NE(go, nullptr) << panel << "/" << path;
        Frames(1); // lay out whatever was just shown
        app->ScriptTap(app->frame(), ScreenPoint(go));
        Frames(3);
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
    ScriptedHost* host = nullptr;
    std::unique_ptr<HeadlessApp> app;
};
