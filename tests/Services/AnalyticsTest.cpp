// Analytics: the host calls of each event in order, and the first-launch marker.
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Services/GameAnalyticManager.h"
#include "Support/EngineFixture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Checks what the analytics manager sends to the host, by turning each recorded call into one line
// of text and comparing the whole list, so a missing, extra or reordered call fails. Preferences
// live in a temporary directory and are emptied before each test, because the first-launch marker
// is stored there.
class AnalyticsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        GameObject::Create("Main");
        PlayerPrefs::SetDirectory(store.path());
        PlayerPrefs::DeleteAll();
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        HostSdk::Install(std::move(h));
        analytics = GameAnalyticManager::Instance();
    }
    void TearDown() override {
        HostSdk::Install(nullptr);
        EngineFixture::TearDown();
    }
    std::vector<std::string> Calls() {
        std::vector<std::string> out;
        for (auto& c : host->calls()) {
            std::string line = c.method;
            // The method name is followed by its arguments, separated by spaces, as in "startLevel
            // 7 main".
            for (auto& a : c.args)
                line += " " + a;
            out.push_back(line);
        }
        return out;
    }

    TempDir store;
    ScriptedHost* host = nullptr;
    GameAnalyticManager* analytics = nullptr;
};

TEST_F(AnalyticsTest, LevelEventsGoToTheHostInOrder) {
    analytics->LevelStart(7, 1, "main");
    // The two calls carry different arguments: finishLevel gets the second one, 1, while the
    // custom event gets the level, 7. LevelFail splits them the same way.
    analytics->LevelFinish(7, 1);
    analytics->LevelFail(8, 1);
    analytics->ADBtnState("Click_Ready", "AD_GAMEOVER");
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "startLevel 7 main",
                           "CustomEventMap Level LevelStart 7",
                           "finishLevel 1",
                           "CustomEventMap Level LevelFinish 7",
                           "failLevel 1",
                           "CustomEventMap Level LevelFail 8",
                           "CustomEventMap ADBtnState Click_Ready AD_GAMEOVER",
                       }));
}

TEST_F(AnalyticsTest, FirstOpenIsSentOncePerInstallation) {
    analytics->Initialize();
    analytics->Initialize();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"CustomEvent key_FirstOpenGame"}));
    EXPECT_EQ(PlayerPrefs::GetInt("key_FirstOpenGame"), 1);
    // Wiping the preferences removes the marker, which is how a new installation looks to the
    // manager. The host's count is cumulative, so the second event brings it to 2.
    PlayerPrefs::DeleteAll();
    analytics->Initialize();
    EXPECT_EQ(host->CountCalls("CustomEvent"), 2);
}

} // namespace
