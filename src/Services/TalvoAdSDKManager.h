// The ad channel: asks the host bridge for rewarded and interstitial videos, showing them
// only when the host includes ads in this build.
#pragma once

#include "Shell/MonoSingleton.h"

#include <string_view>

class TalvoAdSDKManager : public MonoSingleton<TalvoAdSDKManager> {
public:
    TalvoAdSDKManager() { SkipFrameCallbacks(); }

    // Preloads a rewarded video.
    void Initialize() override;
    // The host has a rewarded video loaded.
    [[nodiscard]] bool HasAwardVideoAD();
    // This build of the host shows ads at all.
    [[nodiscard]] bool IncludeAD();
    void LoadRewardVideo();
    // Asks the host to play a video for the placement; nothing when the build has no ads (the
    // host then never answers a rewarded request).
    void ShowAwardVideo(std::string_view eventtype);
    void ShowInterstitialVideoAd(std::string_view eventtype);
};
