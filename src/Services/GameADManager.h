// The ad service the screens call: rewarded videos by placement behind the "LoadingAdUI"
// overlay, with the reward code run two frames after the host reports a finished video, and
// interstitial videos at most once a minute. One rewarded request is open at a time: a second
// one while it is open is refused (its failure is raised), never given the first one's answer.
// A request the host does not answer within REWARD_TIMEOUT_SECONDS of foreground time fails;
// a success that still comes before the next request pays it once.
#pragma once

#include "Services/ServiceEvent.h"
#include "Shell/MonoSingleton.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>

class GameADManager : public MonoSingleton<GameADManager> {
public:
    using RewardCallback = std::function<void(const std::string&)>;

    static constexpr float INTERSTITIAL_INTERVAL = 60; // game-clock seconds between interstitials
    static constexpr int COMPLETION_DELAY_FRAMES = 2;  // host answer to reward code
    // Foreground seconds without an answer after which a shown video counts as not watched.
    // Time in the background (the video's own activity covering the game) does not count.
    static constexpr double REWARD_TIMEOUT_SECONDS = 90;
    // A frame longer than this is a stall the app was not told about, not waiting time.
    static constexpr double MAX_COUNTED_FRAME_SECONDS = 0.5;

    float lastInterstitialVideoTime = -60;
    std::string curShowRewardVideoScene;
    RewardCallback eventAwardVideoCallBack;
    AdFailedEvent eventAwardVideoFailed;

    // Preloads a rewarded video.
    void Initialize() override;
    // Covers the screen and plays a rewarded video for `eventtype`; `callback` gets the
    // placement once the video was watched to the end. With no video ready it asks for one,
    // uncovers and fires eventAwardVideoFailed at once; a video not watched, or unanswered for
    // REWARD_TIMEOUT_SECONDS, fires it with a hint. A call while a request is open replaces
    // that request's callback.
    void PlayAwardVideo(std::string_view eventtype, RewardCallback callback);
    // True when the ad channel has a rewarded video ready; the placement is not consulted.
    [[nodiscard]] bool HasAwardVideoAD(std::string_view eventtype);
    // Requests an interstitial unless the game is younger than a minute or one ran within a minute.
    void ShowInterstitialVideoAd(std::string_view eventtype);
    // Host answers (through the bridge object). Answers with no request open are ignored.
    void ShowAwardVideoCallBack();
    void ShowAwardVideoFailedCallBack();

    // A shown video waiting for the host's answer.
    [[nodiscard]] bool IsRequestOpen() const { return _requestOpen; }
    // Counts the open request's foreground time and ends one the host never answered.
    void Update() override;
    // The time-out stands still while the app is in the background.
    void OnApplicationPause(bool paused) override;

private:
    struct Completion {
        bool success;
        std::string scene;
        RewardCallback reward;
    };
    void RunCompletion();

    bool _requestOpen = false;
    double _waited = 0; // foreground seconds the open request has waited
    bool _paused = false;
    bool _skipFrame = false; // the first frame after a resume carries the time away
    // The request that timed out, kept until the next request: a late success still pays it.
    bool _lateOpen = false;
    std::string _lateScene;
    RewardCallback _lateReward;
    std::deque<Completion> _pending; // answers waiting out their two frames, oldest first
};
