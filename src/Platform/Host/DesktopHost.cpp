/*
 * Answers host calls by comparing the method name: some return text at once, some append an
 * analytics line, one quits and the rest only log. A rewarded video takes two steps: Call returns
 * an empty string, and the outcome reaches the game separately as a message on the scene object.
 * That outcome comes from the video hook if one is set, otherwise from an engine system that
 * counts unscaled time. The PlayerPrefs store supplies both the channel name and the folder for
 * analytics.
 */
#include "Platform/Host/DesktopHost.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace {

// Answers reach the game as messages on its bridge object, as a phone's SDK would send them.
void SendToGame(const char* method) {
    // Looked up at each delivery, because the scene may have changed between the request and the
    // answer.
    GameObject* sdk = GameObject::Find("InlandSdk");
    if (!sdk) {
        Log::Errorf("[Host] callback \"%s\" has no \"InlandSdk\" object to go to", method);
        return;
    }
    sdk->SendMessage(method);
}

// Runs the default video's completions after a span of real time, so a paused game
// (time scale 0) still gets its answer.
class DesktopVideoTimer : public EngineSystem {
public:
    void Add(double seconds, std::function<void(bool)> done) {
        // The deadline is measured on this system's own clock: added at _now = 10 with 3 seconds,
        // it comes due in the first Animate that brings _now to 13 or more. Even a span of 0 waits
        // for the next Animate.
        _pending.push_back({_now + seconds, std::move(done)});
    }
    void Animate(float, float unscaledDt) override {
        _now += unscaledDt;
        if (_pending.empty()) return;
        // Due entries leave _pending before any completion runs. A completion may lead the game to
        // ask for another video, and the resulting Add would invalidate the iterators of a loop
        // still walking _pending.
        std::vector<Pending> due;
        for (auto it = _pending.begin(); it != _pending.end();) {
            if (it->due <= _now) {
                due.push_back(std::move(*it));
                it = _pending.erase(it);
            } else {
                ++it;
            }
        }
        for (auto& p : due)
            p.done(true);
    }

private:
    struct Pending {
        double due;
        std::function<void(bool)> done;
    };
    double _now = 0;
    std::vector<Pending> _pending;
};

} // namespace

DesktopHost::DesktopHost(VideoHook videoHook) : _videoHook(std::move(videoHook)) {}

std::string DesktopHost::AnalyticsPath() {
    return PlayerPrefs::Store().directory() + "/" + kAnalyticsFile;
}

std::string DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
    const std::string arg0 = args.empty() ? std::string() : args[0];
    if (method == "isReadyRewardVideo" || method == "includeAD") return "true";
    if (method == "loadAndShowRewardVideoAD") {
        ShowRewardVideo(arg0);
        return {};
    }
    if (method == "getChannelName") return PlayerPrefs::GetString(kChannelKey, kDefaultChannel);
    if (method == "startLevel" || method == "finishLevel" || method == "failLevel" ||
        method == "CustomEvent" || method == "CustomEventMap") {
        AppendAnalytics(method, args);
        return {};
    }
    if (method == "exit") {
        Application::Quit();
        return {};
    }
    if (method == "Initialize" || method == "loadRewardVideo" || method == "loadAndShowInterstitialVideoAd" ||
        method == "LeisureGameSubject" || method == "showUserCenter") {
        Log::Infof("[Host] %.*s %s", static_cast<int>(method.size()), method.data(), arg0.c_str());
        return {};
    }
    // The name is a string_view, which need not end in a zero, so its length is passed along. The
    // caller gets the same empty answer as from a method that returns nothing; only the log tells
    // them apart.
    Log::Warningf("[Host] the desktop host has no method \"%.*s\"", static_cast<int>(method.size()),
                  method.data());
    return {};
}

void DesktopHost::ShowRewardVideo(const std::string& placement) {
    // Captures nothing, so it stays valid after this method returns and even if the host is
    // replaced while a video is pending.
    auto done = [](bool watched) {
        SendToGame(watched ? "ShowAwardVideoCallBack" : "ShowAwardVideoFailedCallBack");
    };
    if (_videoHook) {
        // From here the hook alone is responsible for calling `done`; no timer backs it up, and
        // without that call the game gets no answer.
        _videoHook(placement, done);
        return;
    }
    // The default wait lives in an engine system, so without an engine the request is only logged
    // and no callback follows.
    if (!Engine::Exists()) {
        Log::Error("[Host] rewarded video \"" + placement + "\" asked for with no engine running");
        return;
    }
    Engine::Current().System<DesktopVideoTimer>().Add(kDefaultVideoSeconds, done);
}

void DesktopHost::AppendAnalytics(std::string_view method, const std::vector<std::string>& args) {
    // The nested pairs become one JSON object whose keys nlohmann::json sorts, so a line reads
    // like {"args":["3"],"method":"startLevel","t":12.5}.
    nlohmann::json line = {{"t", Time::realtimeSinceStartup}, {"method", method}, {"args", args}};
    const std::string path = AnalyticsPath();
    // The store's folder appears with its first save, which may come after the first event.
    std::error_code ec;
    // With an error code this call does not throw; a folder that could not be made shows up as the
    // failed open below.
    std::filesystem::create_directories(PlayerPrefs::Store().directory(), ec);
    std::ofstream out(path, std::ios::app);
    if (!out) {
        Log::Error("[Host] cannot append to the analytics file \"" + path + "\"");
        return;
    }
    out << line.dump() << '\n';
}
