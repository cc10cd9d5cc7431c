// Ad service against a scripted host: ready and not ready, success two frames late, failure
// with its hint, repeated and stray answers, the time-out, and interstitial pacing.
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Services/GameADManager.h"
#include "Services/InlandSdkTools.h"
#include "Support/GameUiFixture.h"
#include "Support/LogCapture.h"
#include "UI/HintUI.h"

#include <gtest/gtest.h>

namespace {

class AdServiceTest : public GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        PlayerPrefs::SetDirectory(store.path());
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        HostSdk::Install(std::move(h));
        host->SetAnswer("isReadyRewardVideo", "true");
        host->SetAnswer("includeAD", "true");
        InlandSdkTools::instance(); // the bridge object the host's callbacks go to
        ads = GameADManager::Instance();
        ads->eventAwardVideoFailed.Add(Extend::Event::MakeCallback<&AdServiceTest::OnFailed>(this));
    }
    void TearDown() override {
        HostSdk::Install(nullptr);
        GameUiFixture::TearDown();
    }
    void OnFailed(const std::string& placement) { failed.push_back(placement); }
    void Play(const char* placement) {
        ads->PlayAwardVideo(placement, [this](const std::string& p) { rewarded.push_back(p); });
    }
    bool Overlay() { return UIManager::Instance().IsTheUIShowing("LoadingAdUI"); }
    // The analytics state reports, in order.
    std::vector<std::string> States() {
        std::vector<std::string> out;
        for (auto& c : host->calls())
            if (c.method == "CustomEventMap" && c.args[0] == "ADBtnState")
                out.push_back(c.args[1] + ":" + c.args[2]);
        return out;
    }

    TempDir store;
    ScriptedHost* host = nullptr;
    GameADManager* ads = nullptr;
    std::vector<std::string> rewarded, failed;
};

TEST_F(AdServiceTest, RewardRunsTwoFramesAfterTheHostReportsSuccess) {
    Play("AD_GAMEOVER");
    EXPECT_TRUE(Overlay());
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 1);
    EXPECT_EQ(host->calls().back().args, (std::vector<std::string>{"AD_GAMEOVER"}));

    ScriptedHost::SendCallback("ShowAwardVideoCallBack");
    Frames(1);
    EXPECT_TRUE(rewarded.empty());
    EXPECT_TRUE(Overlay());
    Frames(1);
    EXPECT_EQ(rewarded, (std::vector<std::string>{"AD_GAMEOVER"}));
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(States(), (std::vector<std::string>{"Click_Ready:AD_GAMEOVER", "Success:AD_GAMEOVER"}));
    EXPECT_TRUE(failed.empty());
}

TEST_F(AdServiceTest, RepeatedOrStrayAnswersPayNothingMore) {
    LogCapture log;
    ScriptedHost::SendCallback("ShowAwardVideoCallBack"); // no request open
    Play("AD_SIGNIN");
    ScriptedHost::SendCallback("ShowAwardVideoCallBack");
    ScriptedHost::SendCallback("ShowAwardVideoCallBack");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    Frames(5);
    EXPECT_EQ(rewarded, (std::vector<std::string>{"AD_SIGNIN"}));
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(AdServiceTest, NoVideoReadyFailsAtOnceWithoutAHint) {
    host->SetAnswer("isReadyRewardVideo", "false");
    Play("AD_ROULETTE");
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_ROULETTE"}));
    EXPECT_EQ(host->CountCalls("loadRewardVideo"), 1);
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 0);
    EXPECT_FALSE(UIManager::Instance().IsUILoad(HintUI::NAME));
    EXPECT_EQ(States(), (std::vector<std::string>{"Click_NoReady:AD_ROULETTE"}));
}

TEST_F(AdServiceTest, UnfinishedVideoShowsTheHintAndRaisesTheFailure) {
    Play("AD_BOX_ONE");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    ASSERT_TRUE(UIManager::Instance().IsTheUIShowing(HintUI::NAME)); // at once
    auto* hint = static_cast<HintUI*>(UIManager::Instance().GetUIByName(HintUI::NAME));
    EXPECT_EQ(hint->hintItems()[0]->Txt_info->text(), "广告未观看完成");
    EXPECT_TRUE(failed.empty());
    Frames(2);
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_BOX_ONE"}));
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(rewarded.empty());
    EXPECT_EQ(States(), (std::vector<std::string>{"Click_Ready:AD_BOX_ONE", "Cancel:AD_BOX_ONE"}));
}

TEST_F(AdServiceTest, AHostThatNeverAnswersTimesOut) {
    Play("AD_SHOPSKIN");
    Seconds(static_cast<float>(GameADManager::REWARD_TIMEOUT_SECONDS) - 1);
    EXPECT_TRUE(Overlay());
    Seconds(1.1f);
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_SHOPSKIN"}));
    ScriptedHost::SendCallback("ShowAwardVideoCallBack"); // too late
    Frames(3);
    EXPECT_TRUE(rewarded.empty());
}

TEST_F(AdServiceTest, ReadyButAdsNotIncludedAlsoTimesOut) {
    host->SetAnswer("includeAD", "false");
    Play("AD_COINFREE");
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 0);
    Seconds(static_cast<float>(GameADManager::REWARD_TIMEOUT_SECONDS) + 0.1f);
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_COINFREE"}));
}

TEST_F(AdServiceTest, InterstitialsWaitAMinuteFromStartAndBetweenThemselves) {
    auto shown = [&] { return host->CountCalls("loadAndShowInterstitialVideoAd"); };
    Seconds(30);
    ads->ShowInterstitialVideoAd("IV_OpenGameOver");
    EXPECT_EQ(shown(), 0); // the first minute of play has none
    Seconds(40);
    ads->ShowInterstitialVideoAd("IV_OpenGameOver");
    EXPECT_EQ(shown(), 1);
    EXPECT_FLOAT_EQ(ads->lastInterstitialVideoTime, Time::time);
    ads->ShowInterstitialVideoAd("IV_OpenGift");
    EXPECT_EQ(shown(), 1);

    struct Case {
        float sinceLast;
        bool shown;
    } cases[] = {{59.5f, false}, {60.0f, false}, {60.5f, true}}; // the boundary itself is too early
    for (const Case& c : cases) {
        const int before = shown();
        ads->lastInterstitialVideoTime = Time::time - c.sinceLast;
        ads->ShowInterstitialVideoAd("IV_OpenRoulette");
        EXPECT_EQ(shown() - before, c.shown ? 1 : 0) << c.sinceLast;
    }
    // Rewarded videos do not move the pacing.
    const float last = ads->lastInterstitialVideoTime;
    Play("AD_GIFTOPEN");
    EXPECT_FLOAT_EQ(ads->lastInterstitialVideoTime, last);
}

} // namespace
