// The host for the windowed game on a desktop: answers every call the game makes, plays
// rewarded videos through a display hook (by default a silent 3 s wait on the real clock),
// reads its channel name from the key/value store and appends analytics to a JSON-lines
// file beside the store. Engine code: it knows no game classes.
#pragma once

#include "Platform/Host/HostSdk.h"

#include <functional>
#include <string>

class DesktopHost : public HostSdk {
public:
    // Shows a rewarded video for `placement`, then calls `done(true)` when it was watched to
    // the end or `done(false)` when it was skipped.
    using VideoHook =
        std::function<void(const std::string& placement, std::function<void(bool watched)> done)>;

    static constexpr const char* kChannelKey = "host.channel";
    static constexpr const char* kDefaultChannel = "desktop";
    static constexpr const char* kAnalyticsFile = "analytics.jsonl";
    static constexpr float kDefaultVideoSeconds = 3;

    explicit DesktopHost(VideoHook videoHook = {});

    std::string Call(std::string_view method, const std::vector<std::string>& args) override;

    // Replaces the display hook (empty: the default timed success).
    void SetVideoHook(VideoHook hook) { _videoHook = std::move(hook); }
    // Where analytics calls are appended.
    [[nodiscard]] static std::string AnalyticsPath();

private:
    void ShowRewardVideo(const std::string& placement);
    static void AppendAnalytics(std::string_view method, const std::vector<std::string>& args);

    VideoHook _videoHook;
};
