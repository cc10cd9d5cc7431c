/*
 * Turns typed calls into host calls by method name with string arguments, and routes the host's
 * messages back into the game. Outgoing methods all pass through CallHost, with yes/no queries
 * going through CallHostBool on top of it. Answers to a rewarded video do not come back from the
 * call that starts it; they arrive later in OnMessage, which hands them to GameADManager.
 */
#include "Services/InlandSdkTools.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Host/HostSdk.h"
#include "Services/GameADManager.h"

// Reuses the object held in s_instance, and otherwise creates "InlandSdk" and attaches the bridge
// to it. The object's name matters because host messages are addressed to it.
InlandSdkTools* InlandSdkTools::instance() {
    if (InlandSdkTools* t = s_instance.Get()) return t;
    GameObject* main = GameObject::Find("Main");
    GameObject* go = GameObject::Create("InlandSdk", main ? main->transform() : nullptr);
    // Needed only without "Main": a parented object shares its parent's lifetime, while a root
    // object would go with the next scene load.
    if (!main) Object::DontDestroyOnLoad(go);
    s_instance = go->AddComponent<InlandSdkTools>();
    return s_instance.Get();
}

void InlandSdkTools::Initialize() {
    CallHost("Initialize");
}

void InlandSdkTools::ExitSDK() {
    CallHost("exit");
}

void InlandSdkTools::LoadRewardVideo() {
    CallHost("loadRewardVideo");
}

bool InlandSdkTools::IsReadyRewardVideo() {
    return CallHostBool("isReadyRewardVideo");
}

void InlandSdkTools::LoadAndShowRewardVideoAD(std::string_view placement) {
    // The argument list owns std::string values, so the view is copied and need not outlive the
    // call.
    CallHost("loadAndShowRewardVideoAD", {std::string(placement)});
}

bool InlandSdkTools::IncludeAD() {
    return CallHostBool("includeAD");
}

void InlandSdkTools::LoadAndShowInterstitialVideoAd(std::string_view placement) {
    CallHost("loadAndShowInterstitialVideoAd", {std::string(placement)});
}

void InlandSdkTools::StartLevel(std::string_view levelId, std::string_view scene) {
    CallHost("startLevel", {std::string(levelId), std::string(scene)});
}

void InlandSdkTools::FinishLevel(std::string_view id) {
    CallHost("finishLevel", {std::string(id)});
}

void InlandSdkTools::FailLevel(std::string_view id) {
    CallHost("failLevel", {std::string(id)});
}

void InlandSdkTools::CustomEvent(std::string_view eventId) {
    CallHost("CustomEvent", {std::string(eventId)});
}

void InlandSdkTools::CustomEventMap(std::string_view eventId, std::string_view key, std::string_view value) {
    CallHost("CustomEventMap", {std::string(eventId), std::string(key), std::string(value)});
}

std::string InlandSdkTools::GetChannelName() {
    return CallHost("getChannelName");
}

void InlandSdkTools::LeisureGameSubject() {
    CallHost("LeisureGameSubject");
}

void InlandSdkTools::ShowUserCenter() {
    CallHost("showUserCenter");
}

std::string InlandSdkTools::CallHost(std::string_view method, const std::vector<std::string>& args) {
    return HostSdk::Current().Call(method, args);
}

bool InlandSdkTools::CallHostBool(std::string_view method, const std::vector<std::string>& args) {
    // The comparison is exact and case-sensitive: "True", "1" and an empty answer all count as
    // false.
    return CallHost(method, args) == "true";
}

// The return value tells whether the method name is known, not whether something acted on it. The
// second parameter, the message text, is ignored.
bool InlandSdkTools::OnMessage(std::string_view method, std::string_view) {
    if (method == "ShowAwardVideoCallBack" || method == "ShowAwardVideoFailedCallBack") {
        GameADManager* ads = GameADManager::Instance();
        if (!ads) {
            Log::Errorf("[Services] host callback \"%.*s\" arrived with no ad service to take it",
                        static_cast<int>(method.size()), method.data());
            // Still true, since the method is known; the outcome itself is dropped after the log
            // line.
            return true;
        }
        if (method == "ShowAwardVideoCallBack")
            ads->ShowAwardVideoCallBack();
        else
            ads->ShowAwardVideoFailedCallBack();
        return true;
    }
    if (method == "ShareCallBack") return true;
    if (method == "GotoMarketCallBack") {
        Log::Error("分享奖励");
        return true;
    }
    return false;
}
