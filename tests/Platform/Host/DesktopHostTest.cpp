// Desktop host: the fixed answers, the channel setting, the timed and hooked rewarded video
// with its callbacks, analytics lines in the store's folder, and exit.
#include "Platform/Host/DesktopHost.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Stands in for the game's bridge object: records every callback by name.
class Bridge : public Component {
public:
    // Method names in order of arrival; the arguments are dropped, so tests can check which
    // callback came and when, but not its payload.
    std::vector<std::string> received;
    bool OnMessage(std::string_view method, std::string_view) override {
        received.emplace_back(method);
        return true;
    }
};

class DesktopHostTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The folder is switched before the wipe, so DeleteAll works on this test's temporary
        // store and not on whichever folder was set before.
        PlayerPrefs::SetDirectory(store.path());
        PlayerPrefs::DeleteAll();
        bridge = GameObject::Create("InlandSdk")->AddComponent<Bridge>();
    }
    TempDir store;
    Bridge* bridge = nullptr;
};

TEST_F(DesktopHostTest, AnswersAndChannelSetting) {
    DesktopHost host;
    EXPECT_EQ(host.Call("isReadyRewardVideo", {}), "true");
    EXPECT_EQ(host.Call("includeAD", {}), "true");
    EXPECT_EQ(host.Call("getChannelName", {}), "desktop");
    // The same host answers differently after the setting changes, so the channel has to be looked
    // up on each call and not kept from construction.
    PlayerPrefs::SetString(DesktopHost::kChannelKey, "oppo");
    EXPECT_EQ(host.Call("getChannelName", {}), "oppo");
    // The flag is static and outlives the test: cleared first so that only the exit call can raise
    // it, and cleared again so that it does not leak into later tests.
    Application::quitRequested = false;
    host.Call("exit", {});
    EXPECT_TRUE(Application::quitRequested);
    Application::quitRequested = false;
}

TEST_F(DesktopHostTest, DefaultVideoSucceedsAfterThreeRealSecondsEvenWhenPaused) {
    DesktopHost host;
    // With scaled time stopped, only real time can finish the video. The two steps straddle the
    // end, 0.1 s before it and 0.1 s after, so both an early and a missing callback fail.
    Time::timeScale = 0;
    host.Call("loadAndShowRewardVideoAD", {"AD_GAMEOVER"});
    StepSeconds(DesktopHost::kDefaultVideoSeconds - 0.1f);
    EXPECT_TRUE(bridge->received.empty());
    StepSeconds(0.2f);
    EXPECT_EQ(bridge->received, (std::vector<std::string>{"ShowAwardVideoCallBack"}));
    Time::timeScale = 1;
}

TEST_F(DesktopHostTest, HookDecidesBetweenWatchedAndSkipped) {
    std::vector<std::string> placements;
    // Holds the completion function so the test decides when and how a video ends. A second
    // request overwrites it, which is why the first is finished before the next starts.
    std::function<void(bool)> pending;
    // The hook captures the locals by reference; they are declared before the host and so outlive
    // it.
    DesktopHost host([&](const std::string& p, std::function<void(bool)> done) {
        placements.push_back(p);
        pending = std::move(done);
    });
    host.Call("loadAndShowRewardVideoAD", {"AD_ROULETTE"});
    pending(false);
    host.Call("loadAndShowRewardVideoAD", {"AD_SIGNIN"});
    pending(true);
    EXPECT_EQ(placements, (std::vector<std::string>{"AD_ROULETTE", "AD_SIGNIN"}));
    EXPECT_EQ(bridge->received,
              (std::vector<std::string>{"ShowAwardVideoFailedCallBack", "ShowAwardVideoCallBack"}));
}

TEST_F(DesktopHostTest, AnalyticsAreAppendedAsJsonLines) {
    DesktopHost host;
    host.Call("startLevel", {"7", "main"});
    host.Call("CustomEventMap", {"Level", "LevelStart", "7"});
    host.Call("loadRewardVideo", {}); // not analytics
    // The host is still alive here, so the lines must have reached the disk by the end of each
    // call, not when the host is destroyed.
    std::ifstream in(store.File(DesktopHost::kAnalyticsFile));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    // Stops the test on a wrong count, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    // Matching fragments leaves the line free to carry other fields or another field order.
    EXPECT_NE(lines[0].find(R"("method":"startLevel")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("args":["7","main"])"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find(R"("args":["Level","LevelStart","7"])"), std::string::npos) << lines[1];
}

TEST_F(DesktopHostTest, FirstEventBeforeTheStoreFolderExistsStillLands) {
    std::string fresh = store.File("not-yet");
    PlayerPrefs::SetDirectory(fresh); // nothing saved there yet, so the folder is missing
    DesktopHost host;
    LogCapture log;
    host.Call("startLevel", {"1", "main"});
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    std::ifstream in(fresh + "/" + DesktopHost::kAnalyticsFile);
    std::string line;
    EXPECT_TRUE(std::getline(in, line));
    // Puts the static folder setting back to the fixture's store.
    PlayerPrefs::SetDirectory(store.path());
}

} // namespace
