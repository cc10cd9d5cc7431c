/*
 * Keeps the one host of the process in a single slot and implements the scripted backend. Current
 * fills an empty slot on demand, while Install swaps its content and hands the old host to the
 * caller. A scripted call runs its handler before looking up the answer, so a handler can still
 * set the answer to the very call it is handling.
 */
#include "Platform/Host/ScriptedHost.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"

namespace {
// A static inside a function is built on first use, so the slot also works during the start-up of
// other static objects.
std::unique_ptr<HostSdk>& Slot() {
    static std::unique_ptr<HostSdk> host;
    return host;
}
} // namespace

HostSdk& HostSdk::Current() {
    auto& slot = Slot();
    if (!slot) {
        // The stand-in for a process that installed no host (headless runs): it keeps no
        // record of the calls, or a long run would grow by every analytics event it sends.
        auto stand = std::make_unique<ScriptedHost>();
        stand->KeepCalls(false);
        slot = std::move(stand);
    }
    return *slot;
}

// The caller owns the returned host, and dropping it destroys it, so references obtained earlier
// from Current must no longer be used. The result is null if the slot was still empty.
std::unique_ptr<HostSdk> HostSdk::Install(std::unique_ptr<HostSdk> host) {
    auto old = std::move(Slot());
    Slot() = std::move(host);
    return old;
}

std::string ScriptedHost::Call(std::string_view method, const std::vector<std::string>& args) {
    if (_keepCalls) {
        _calls.push_back(CallRecord{std::string(method), args});
        // The handler receives a reference into _calls, which holds only until the next recorded
        // call or ClearCalls; a handler that needs the record for longer must copy it.
        if (auto h = _handlers.find(method); h != _handlers.end()) h->second(_calls.back());
    } else if (auto h = _handlers.find(method); h != _handlers.end()) {
        h->second(CallRecord{std::string(method), args});
    }
    auto it = _answers.find(method);
    return it == _answers.end() ? std::string() : it->second;
}

int ScriptedHost::CountCalls(std::string_view method) const {
    int n = 0;
    for (auto& c : _calls)
        n += c.method == method;
    return n;
}

bool ScriptedHost::SendCallback(std::string_view method, std::string_view text) {
    GameObject* sdk = GameObject::Find("InlandSdk");
    if (!sdk) {
        Log::Errorf("[Host] callback \"%.*s\" has no \"InlandSdk\" object to go to",
                    static_cast<int>(method.size()), method.data());
        return false;
    }
    return sdk->SendMessage(method, text);
}
