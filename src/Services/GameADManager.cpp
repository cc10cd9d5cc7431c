#include "Services/GameADManager.h"

#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Services/EADBtnState.h"
#include "Services/GameAnalyticManager.h"
#include "Services/TalvoAdSDKManager.h"
#include "Shell/Scheduler.h"
#include "Shell/Screens.h"

namespace {
// The waiting panel's name (LoadingAdUI::NAME); the panel itself belongs to the UI folder.
constexpr const char* kLoadingAdUI = "LoadingAdUI";
constexpr const char* kNotCompleted = "广告未观看完成";

void Report(EADBtnState state, const std::string& placement) {
    if (GameAnalyticManager* a = GameAnalyticManager::Instance()) a->ADBtnState(ToString(state), placement);
}
TalvoAdSDKManager* Channel() {
    return TalvoAdSDKManager::Instance();
}
} // namespace

void GameADManager::Initialize() {
    if (TalvoAdSDKManager* c = Channel()) c->Initialize();
}

bool GameADManager::HasAwardVideoAD(std::string_view) {
    TalvoAdSDKManager* c = Channel();
    return c && c->HasAwardVideoAD();
}

void GameADManager::PlayAwardVideo(std::string_view eventtype, RewardCallback callback) {
    const std::string placement(eventtype);
    Screens::Instance().ShowGameUI(kLoadingAdUI);
    eventAwardVideoCallBack = std::move(callback);
    if (HasAwardVideoAD(placement)) {
        Report(EADBtnState::Click_Ready, placement);
        curShowRewardVideoScene = placement;
        _requestOpen = true;
        _requestStart = Time::realtimeSinceStartup;
        Channel()->ShowAwardVideo(placement);
        return;
    }
    Report(EADBtnState::Click_NoReady, placement);
    if (TalvoAdSDKManager* c = Channel()) c->LoadRewardVideo();
    Screens::Instance().CloseGameUI(kLoadingAdUI);
    eventAwardVideoFailed.Invoke(placement);
}

void GameADManager::ShowAwardVideoCallBack() {
    // A repeated or stray answer must never pay a reward a second time, or at all.
    if (!_requestOpen) {
        Log::Warning("[Services] rewarded video success with no request open: ignored");
        return;
    }
    _requestOpen = false;
    _pending.push_back(Completion{true, curShowRewardVideoScene, std::move(eventAwardVideoCallBack)});
    eventAwardVideoCallBack = nullptr;
    Scheduler::Instance().AddFrame(COMPLETION_DELAY_FRAMES, false,
                                   OnScheduler::Bind<&GameADManager::RunCompletion>(this));
}

void GameADManager::ShowAwardVideoFailedCallBack() {
    if (!_requestOpen) {
        Log::Warning("[Services] rewarded video failure with no request open: ignored");
        return;
    }
    _requestOpen = false;
    _pending.push_back(Completion{false, curShowRewardVideoScene, nullptr});
    eventAwardVideoCallBack = nullptr;
    Scheduler::Instance().AddFrame(COMPLETION_DELAY_FRAMES, false,
                                   OnScheduler::Bind<&GameADManager::RunCompletion>(this));
    Screens::Instance().ShowHint(kNotCompleted);
}

void GameADManager::RunCompletion() {
    if (_pending.empty()) return;
    Completion c = std::move(_pending.front());
    _pending.pop_front();
    if (c.success) {
        if (c.reward) c.reward(c.scene);
        Report(EADBtnState::Success, c.scene);
    } else {
        Report(EADBtnState::Cancel, c.scene);
        eventAwardVideoFailed.Invoke(c.scene);
    }
    Screens::Instance().CloseGameUI(kLoadingAdUI);
}

void GameADManager::ShowInterstitialVideoAd(std::string_view eventtype) {
    const float now = Time::time;
    if (now <= INTERSTITIAL_INTERVAL || now <= lastInterstitialVideoTime + INTERSTITIAL_INTERVAL) return;
    lastInterstitialVideoTime = now;
    if (TalvoAdSDKManager* c = Channel()) c->ShowInterstitialVideoAd(eventtype);
}

void GameADManager::Update() {
    if (_requestOpen && Time::realtimeSinceStartup - _requestStart >= REWARD_TIMEOUT_SECONDS) {
        Log::Warningf(
            "[Services] rewarded video \"%s\": no answer from the host in %.0f s, taken as not watched",
            curShowRewardVideoScene.c_str(), REWARD_TIMEOUT_SECONDS);
        ShowAwardVideoFailedCallBack();
    }
}
