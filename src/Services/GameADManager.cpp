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
    if (_requestOpen) {
        // The host cannot tell two videos' answers apart; the open one keeps its reward.
        Log::Warningf("[Services] rewarded video \"%s\" refused: \"%s\" is still showing", placement.c_str(),
                      curShowRewardVideoScene.c_str());
        eventAwardVideoFailed.Invoke(placement);
        return;
    }
    // A new request ends the wait for a late answer to the last one.
    _lateOpen = false;
    _lateReward = nullptr;
    Screens::Instance().ShowGameUI(kLoadingAdUI);
    eventAwardVideoCallBack = std::move(callback);
    // A host without ads never shows the video, so nothing would ever answer.
    if (HasAwardVideoAD(placement) && Channel()->IncludeAD()) {
        Report(EADBtnState::Click_Ready, placement);
        curShowRewardVideoScene = placement;
        _requestOpen = true;
        _waited = 0;
        Channel()->ShowAwardVideo(placement);
        return;
    }
    Report(EADBtnState::Click_NoReady, placement);
    if (TalvoAdSDKManager* c = Channel()) c->LoadRewardVideo();
    Screens::Instance().CloseGameUI(kLoadingAdUI);
    eventAwardVideoFailed.Invoke(placement);
}

void GameADManager::ShowAwardVideoCallBack() {
    if (!_requestOpen && _lateOpen) {
        // Watched to the end after all: the player gets what the video promised, once.
        Log::Infof("[Services] rewarded video \"%s\" finished after its time-out: paid", _lateScene.c_str());
        _lateOpen = false;
        _pending.push_back(Completion{true, _lateScene, std::move(_lateReward)});
        _lateReward = nullptr;
        Scheduler::Instance().AddFrame(COMPLETION_DELAY_FRAMES, false,
                                       OnScheduler::Bind<&GameADManager::RunCompletion>(this));
        return;
    }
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

void GameADManager::OnApplicationPause(bool paused) {
    _paused = paused;
    if (!paused) _skipFrame = true;
}

void GameADManager::Update() {
    if (!_requestOpen || _paused) return;
    if (_skipFrame) {
        _skipFrame = false;
        return;
    }
    if (Time::unscaledDeltaTime <= MAX_COUNTED_FRAME_SECONDS) _waited += Time::unscaledDeltaTime;
    if (_waited < REWARD_TIMEOUT_SECONDS) return;
    Log::Warningf("[Services] rewarded video \"%s\": no answer from the host in %.0f s, taken as not watched",
                  curShowRewardVideoScene.c_str(), REWARD_TIMEOUT_SECONDS);
    // Kept for a success that may still come before the next request.
    _lateOpen = true;
    _lateScene = curShowRewardVideoScene;
    _lateReward = eventAwardVideoCallBack;
    ShowAwardVideoFailedCallBack();
}
