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
    [[nodiscard]] bool HasAwardVideoAD();
    [[nodiscard]] bool IncludeAD();
    void LoadRewardVideo();
    void ShowAwardVideo(std::string_view eventtype);
    void ShowInterstitialVideoAd(std::string_view eventtype);
};
