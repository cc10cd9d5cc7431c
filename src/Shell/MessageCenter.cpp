// Listener lists per message name behind one re-entrant lock. Walks read the live list by
// index; removals made during a walk only mark the entry and are swept when the last walk of
// that list ends, so nothing shifts under a walk and no listener runs twice or after removal.
#include "Shell/MessageCenter.h"

#include "Platform/Core/Log.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <vector>

using Extend::Event::CallbackBase;

namespace {

struct Listener {
    CallbackBase callback;
    bool removed = false;
};

struct ListenerList {
    std::vector<Listener> listeners;
    int walks = 0; // walks of this list in progress (sends nest)
    bool hasRemoved = false;
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

struct State {
    std::recursive_mutex lockObject;
    // Node-based: a list stays put while other names are added during a walk.
    std::unordered_map<std::string, ListenerList, NameHash, std::equal_to<>> MsgList;
};

// Created on first use and never destroyed, so a send from a static destructor still works.
State& GetState() {
    static State* state = new State();
    return *state;
}

void Sweep(ListenerList& list) {
    if (list.walks > 0 || !list.hasRemoved) return;
    std::erase_if(list.listeners, [](const Listener& l) { return l.removed; });
    list.hasRemoved = false;
}

void RemoveAt(ListenerList& list, size_t index) {
    if (list.walks > 0) {
        list.listeners[index].removed = true;
        list.hasRemoved = true;
    } else {
        list.listeners.erase(list.listeners.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Marks a list as walked for the guard's lifetime, also when a listener unwinds the stack.
class WalkScope {
public:
    explicit WalkScope(ListenerList& list) : _list(list) { ++_list.walks; }
    ~WalkScope() {
        --_list.walks;
        Sweep(_list);
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    ListenerList& _list;
};

} // namespace

void MessageCenter::AddErased(std::string_view msgName, const CallbackBase& callback) {
    if (callback.IsEmpty()) {
        Log::Errorf("[Shell] AddListener(\"%.*s\") with an empty callback ignored",
                    static_cast<int>(msgName.size()), msgName.data());
        return;
    }
    State& state = GetState();
    std::lock_guard guard(state.lockObject);
    auto it = state.MsgList.find(msgName);
    if (it == state.MsgList.end()) it = state.MsgList.emplace(std::string(msgName), ListenerList{}).first;
    ListenerList& list = it->second;
    for (const Listener& l : list.listeners)
        if (!l.removed && l.callback == callback) return;
    list.listeners.push_back(Listener{callback});
}

void MessageCenter::RemoveErased(std::string_view msgName, const CallbackBase& callback) {
    State& state = GetState();
    std::lock_guard guard(state.lockObject);
    auto it = state.MsgList.find(msgName);
    if (it == state.MsgList.end()) return;
    ListenerList& list = it->second;
    for (size_t i = 0; i < list.listeners.size(); ++i) {
        if (!list.listeners[i].removed && list.listeners[i].callback == callback) {
            RemoveAt(list, i);
            return;
        }
    }
}

void MessageCenter::Dispatch(std::string_view msgName, const void* signature, Invoker invoke,
                             const void* args) {
    State& state = GetState();
    std::lock_guard guard(state.lockObject);
    auto it = state.MsgList.find(msgName);
    if (it == state.MsgList.end() || it->second.listeners.empty()) return;
    ListenerList& list = it->second;
    WalkScope walk(list);
    // Last registered first. Listeners added meanwhile land above the start and wait for the next send.
    for (size_t i = list.listeners.size(); i-- > 0;) {
        if (i >= list.listeners.size() || list.listeners[i].removed) continue;
        if (list.listeners[i].callback.signature() != signature) {
            Error(msgName, list.listeners[i].callback);
            continue;
        }
        // A copy: the listener may register others and so move the list's storage.
        const CallbackBase callback = list.listeners[i].callback;
        if (!invoke(callback, args)) {
            // Its object was destroyed without unsubscribing; drop it rather than call freed memory.
            if (!list.listeners[i].removed) RemoveAt(list, i);
        }
    }
}

void MessageCenter::Clear() {
    State& state = GetState();
    std::lock_guard guard(state.lockObject);
    // A list being walked must outlive its walk: empty it in place; the others go at once.
    for (auto it = state.MsgList.begin(); it != state.MsgList.end();) {
        ListenerList& list = it->second;
        if (list.walks == 0) {
            it = state.MsgList.erase(it);
            continue;
        }
        for (Listener& l : list.listeners)
            l.removed = true;
        list.hasRemoved = true;
        ++it;
    }
}

void MessageCenter::Error(std::string_view msgName, const CallbackBase& callBack) {
    const std::string target = callBack.TargetName();
    const std::string_view method = callBack.MethodName();
    Log::Errorf("[Shell] 事件发送参数与接收方法不匹配=>MsgName:%.*s,TargetName:%s,MethodName:%.*s",
                static_cast<int>(msgName.size()), msgName.data(), target.c_str(),
                static_cast<int>(method.size()), method.data());
}
