// Ad service against a scripted host: ready and not ready, success two frames late, failure
// with its hint, repeated and stray answers, the time-out, and interstitial pacing.
#include "Platform/Core/Engine.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Services/GameADManager.h"
#include "Services/InlandSdkTools.h"
#include "Support/GameUiFixture.h"
#include "Support/LogCapture.h"
#include "UI/HintUI.h"

#include <gtest/gtest.h>

namespace {

// Runs the rewarded and interstitial ad manager against a scripted host that records each call and
// answers only when told to. A request goes out through Play, its answer comes back through
// SendCallback, and the outcome lands in one of two lists: rewarded, filled by the callback given
// with the request, or failed, filled by the manager's failure event. An accepted answer takes
// effect two frames later, so the tests must step frames before they look at either list.
class AdServiceTest : public GameUiFixture {
protected:
    void SetUp() override {
        GameUiFixture::SetUp();
        PlayerPrefs::SetDirectory(store.path());
        // The raw pointer is taken before the move, because the unique_ptr is empty afterwards and
        // the tests still need to script and query the host.
        auto h = std::make_unique<ScriptedHost>();
        host = h.get();
        HostSdk::Install(std::move(h));
        // The default is a host that has a video and allows ads. A test that wants a refusal
        // overrides one of these answers before it calls Play.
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
    // The reward callback travels with the request, while failures arrive through the event
    // subscribed in SetUp, so one request can end up in either list, or in both after a late
    // success.
    void Play(const char* placement) {
        ads->PlayAwardVideo(placement, [this](const std::string& p) { rewarded.push_back(p); });
    }
    bool Overlay() { return UIManager::Instance().IsTheUIShowing("LoadingAdUI"); }
    // The analytics state reports, in order.
    std::vector<std::string> States() {
        // The arguments are read only once the method name has matched, since other host calls may
        // carry fewer than three. A report of Click_Ready for AD_GAMEOVER becomes
        // "Click_Ready:AD_GAMEOVER". The host's call list is never cleared here, so the result
        // covers the whole test.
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
    // Being the last recorded call also fixes the order: the Click_Ready report has to reach the
    // host before the request to show the video.
    EXPECT_EQ(host->calls().back().args, (std::vector<std::string>{"AD_GAMEOVER"}));

    ScriptedHost::SendCallback("ShowAwardVideoCallBack");
    // The callback by itself pays nothing. After one frame the overlay still covers the game, and
    // the second frame both pays the reward and closes it.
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
    // Five frames are well past the two-frame delay, so a second payment would have shown up by
    // now.
    Frames(5);
    EXPECT_EQ(rewarded, (std::vector<std::string>{"AD_SIGNIN"}));
    EXPECT_TRUE(failed.empty());
    // Three of the four answers have no request left to settle: the success before Play, the
    // repeated success and the failure after it. Each accounts for one warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3);
}

TEST_F(AdServiceTest, NoVideoReadyFailsAtOnceWithoutAHint) {
    host->SetAnswer("isReadyRewardVideo", "false");
    // No frame is stepped after this call, so the failure must be raised inside Play itself and
    // not on the two-frame path.
    Play("AD_ROULETTE");
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_ROULETTE"}));
    // A refused click still asks the host to load a video, but never to show one.
    EXPECT_EQ(host->CountCalls("loadRewardVideo"), 1);
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 0);
    EXPECT_FALSE(UIManager::Instance().IsUILoad(HintUI::NAME));
    EXPECT_EQ(States(), (std::vector<std::string>{"Click_NoReady:AD_ROULETTE"}));
}

TEST_F(AdServiceTest, UnfinishedVideoShowsTheHintAndRaisesTheFailure) {
    Play("AD_BOX_ONE");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    ASSERT_TRUE(UIManager::Instance().IsTheUIShowing(HintUI::NAME)); // at once
    // The cast and the access to the first hint item rely on the ASSERT above, which leaves the
    // test if the hint is not showing.
    auto* hint = static_cast<HintUI*>(UIManager::Instance().GetUIByName(HintUI::NAME));
    EXPECT_EQ(hint->hintItems()[0]->Txt_info->text(), "广告未观看完成");
    // The hint comes at once, but the failure event and the closing of the overlay wait for the
    // same two frames as a reward.
    EXPECT_TRUE(failed.empty());
    Frames(2);
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_BOX_ONE"}));
    EXPECT_FALSE(Overlay());
    EXPECT_TRUE(rewarded.empty());
    EXPECT_EQ(States(), (std::vector<std::string>{"Click_Ready:AD_BOX_ONE", "Cancel:AD_BOX_ONE"}));
}

// The time-out counts only foreground time, and an answer that comes after it but before the
// next request still pays once: the reward is paid exactly once or not at all, never crossed.
TEST_F(AdServiceTest, RewardsArePaidExactlyOnceWhateverTheTimingOfTheAnswer) {
    // Waits are written relative to the manager's own limit, so the cases still cross it if the
    // constant changes.
    const float timeout = static_cast<float>(GameADManager::REWARD_TIMEOUT_SECONDS);
    // Steps are filled by position, so a bare {S::Pause} keeps an empty placement and zero
    // seconds, and a wait has to pass "" to reach its seconds.
    struct Step {
        enum Kind { Play, Pause, Resume, Wait, Success, Failure } kind;
        const char* placement = "";
        float seconds = 0;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> rewarded, failed;
        bool notWatchedHint;
    };
    using S = Step;
    // The second case spends 10 + 20 = 30 seconds in the foreground, which must stay below the
    // time-out, while the longer pause between them does not count. In the third, the same
    // placement appears in both lists: the time-out fails it, the late success still pays it, and
    // the stray one adds nothing. In the fourth, the next request has replaced the expired one, so
    // the success pays AD_ROULETTE only.
    const Case cases[] = {
        {"a 45 s video with the app paused",
         {{S::Play, "AD_GAMEOVER"},
          {S::Pause},
          {S::Wait, "", 45},
          {S::Resume},
          {S::Wait, "", 1},
          {S::Success}},
         {"AD_GAMEOVER"},
         {},
         false},
        {"paused past the time-out, back and then answered",
         {{S::Play, "AD_SIGNIN"},
          {S::Wait, "", 10},
          {S::Pause},
          {S::Wait, "", timeout + 30},
          {S::Resume},
          {S::Wait, "", 20},
          {S::Success}},
         {"AD_SIGNIN"},
         {},
         false},
        {"no answer in time, then a late success, then a stray one",
         {{S::Play, "AD_SHOPSKIN"}, {S::Wait, "", timeout + 1}, {S::Success}, {S::Wait, "", 1}, {S::Success}},
         {"AD_SHOPSKIN"},
         {"AD_SHOPSKIN"},
         true},
        {"a late success after the next request belongs to that request",
         {{S::Play, "AD_BOX_ONE"}, {S::Wait, "", timeout + 1}, {S::Play, "AD_ROULETTE"}, {S::Success}},
         {"AD_ROULETTE"},
         {"AD_BOX_ONE"},
         true},
        {"a second request while one is open is refused",
         {{S::Play, "AD_GAMEOVER"}, {S::Play, "AD_GIFTOPEN"}, {S::Wait, "", 5}, {S::Success}},
         {"AD_GAMEOVER"},
         {"AD_GIFTOPEN"},
         false},
        {"a refused request does not take the open one's failure",
         {{S::Play, "AD_GAMEOVER"}, {S::Play, "AD_GIFTOPEN"}, {S::Failure}},
         {},
         {"AD_GIFTOPEN", "AD_GAMEOVER"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The manager and the host live on through the whole table. Only these lists and the log
        // start afresh, so each case must leave no request open for the next one.
        rewarded.clear();
        failed.clear();
        LogCapture log;
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case S::Play:
                Play(step.placement);
                break;
            case S::Pause:
                Engine::Current().SendApplicationPause(true);
                break;
            case S::Resume:
                Engine::Current().SendApplicationPause(false);
                break;
            case S::Wait:
                Seconds(step.seconds);
                break;
            case S::Success:
                ScriptedHost::SendCallback("ShowAwardVideoCallBack");
                break;
            case S::Failure:
                ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
                break;
            }
        }
        Seconds(3); // answers run two frames late; any hint floats away
        EXPECT_EQ(rewarded, c.rewarded);
        // The order counts as well: in the last case the refused request fails at once, ahead of
        // the open one.
        EXPECT_EQ(failed, c.failed);
        EXPECT_FALSE(Overlay());
        EXPECT_FALSE(ads->IsRequestOpen());
        // A video counts as not watched either through the time-out's warning or through a Cancel
        // report from the host's failure. The warning is needed because a later success may
        // already have replaced Cancel as the last state. Calling back() needs a report to exist,
        // which holds because each case begins with a Play.
        EXPECT_EQ(log.Contains(LogLevel::Warning, {"taken as not watched"}) ||
                      States().back().rfind("Cancel:", 0) == 0,
                  c.notWatchedHint);
    }
}

TEST_F(AdServiceTest, ReadyButAdsNotIncludedFailsAtOnce) {
    // The video itself is still reported as ready, so this answer alone has to stop the request.
    host->SetAnswer("includeAD", "false");
    Play("AD_COINFREE");
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 0);
    EXPECT_FALSE(Overlay());
    EXPECT_EQ(failed, (std::vector<std::string>{"AD_COINFREE"}));
}

TEST_F(AdServiceTest, InterstitialsWaitAMinuteFromStartAndBetweenThemselves) {
    auto shown = [&] { return host->CountCalls("loadAndShowInterstitialVideoAd"); };
    Seconds(30);
    ads->ShowInterstitialVideoAd("IV_OpenGameOver");
    EXPECT_EQ(shown(), 0); // the first minute of play has none
    // 30 + 40 = 70 seconds since the start, which is past the first minute.
    Seconds(40);
    ads->ShowInterstitialVideoAd("IV_OpenGameOver");
    EXPECT_EQ(shown(), 1);
    EXPECT_FLOAT_EQ(ads->lastInterstitialVideoTime, Time::time);
    // Another placement is refused too, because the pacing is shared by all the interstitials
    // tried here.
    ads->ShowInterstitialVideoAd("IV_OpenGift");
    EXPECT_EQ(shown(), 1);

    struct Case {
        float sinceLast;
        bool shown;
    } cases[] = {{59.5f, false}, {60.0f, false}, {60.5f, true}}; // the boundary itself is too early
    for (const Case& c : cases) {
        // The host's count keeps growing, so each case compares against the value just before its
        // own attempt.
        const int before = shown();
        // Moving the stored time back stands for waiting, and setting it anew in each pass keeps
        // an ad shown in one case from affecting the next.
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
