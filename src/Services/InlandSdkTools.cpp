#include "Services/InlandSdkTools.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Host/HostSdk.h"

InlandSdkTools* InlandSdkTools::instance() {
    if (InlandSdkTools* t = s_instance.Get()) return t;
    GameObject* main = GameObject::Find("Main");
    GameObject* go = GameObject::Create("InlandSdk", main ? main->transform() : nullptr);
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

std::string InlandSdkTools::CallHost(std::string_view method, const std::vector<std::string>& args) {
    return HostSdk::Current().Call(method, args);
}

bool InlandSdkTools::CallHostBool(std::string_view method, const std::vector<std::string>& args) {
    return CallHost(method, args) == "true";
}

bool InlandSdkTools::OnMessage(std::string_view method, std::string_view) {
    if (method == "ShareCallBack") return true;
    if (method == "GotoMarketCallBack") {
        Log::Error("分享奖励");
        return true;
    }
    return false;
}
