// The game's side of the host SDK: calls the host by method name and receives its answers
// as messages on the "InlandSdk" object. Lives under "Main" (or survives loads on its own).
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <string>
#include <string_view>
#include <vector>

class InlandSdkTools : public Component {
public:
    InlandSdkTools() { SkipFrameCallbacks(); }

    // The bridge object, created on first use.
    static InlandSdkTools* instance();

    // Tells the host the game is up; Main calls it once at start.
    void Initialize();
    // Hands the exit to the host, which closes the app.
    void ExitSDK();

    // Rewarded and interstitial videos. The two queries are true only when the host answers
    // "true".
    void LoadRewardVideo();
    [[nodiscard]] bool IsReadyRewardVideo();
    void LoadAndShowRewardVideoAD(std::string_view placement);
    [[nodiscard]] bool IncludeAD();
    void LoadAndShowInterstitialVideoAd(std::string_view placement);

    // Analytics.
    void StartLevel(std::string_view levelId, std::string_view scene);
    void FinishLevel(std::string_view id);
    void FailLevel(std::string_view id);
    void CustomEvent(std::string_view eventId);
    void CustomEventMap(std::string_view eventId, std::string_view key, std::string_view value);

    // Store features.
    [[nodiscard]] std::string GetChannelName();
    void LeisureGameSubject();
    void ShowUserCenter();

    // Sends a call to the host and returns its answer text.
    std::string CallHost(std::string_view method, const std::vector<std::string>& args = {});
    // The same, true when the answer is exactly "true".
    bool CallHostBool(std::string_view method, const std::vector<std::string>& args = {});

    // Host callbacks: the rewarded video's outcome goes to the ad service (logged when there is
    // none); true for a method the bridge knows, false for any other.
    bool OnMessage(std::string_view method, std::string_view text) override;

private:
    static inline Ref<InlandSdkTools> s_instance;
};
