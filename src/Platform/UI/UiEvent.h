// A multicast callback for widget events (clicks, value changes). A listener may name the
// object it belongs to; it is dropped, never called, once that object is destroyed.
// Listeners added or removed while the event runs take effect safely.
#pragma once

#include "Platform/Core/Object.h"
#include "Platform/Core/Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

template <class... Args> class UiEvent {
public:
    using Fn = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    uint32_t AddListener(Fn fn, const Object* owner = nullptr) {
        uint32_t id = ++_nextId;
        _listeners.push_back({std::move(fn), Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, id});
        return id;
    }
    void RemoveListener(uint32_t id) {
        for (auto& l : _listeners)
            if (l.id == id) l.fn = nullptr;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& l : _listeners)
            l.fn = nullptr;
        Compact();
    }
    [[nodiscard]] int listenerCount() const {
        int n = 0;
        for (auto& l : _listeners)
            n += l.fn && (!l.owned || l.owner) ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        ++_invoking;
        // By index: listeners added meanwhile are appended and run too.
        for (size_t i = 0; i < _listeners.size(); ++i) {
            if (!_listeners[i].fn) continue;
            if (_listeners[i].owned && !_listeners[i].owner) {
                _listeners[i].fn = nullptr;
                continue;
            }
            Fn fn = _listeners[i].fn; // the listener may remove itself while running
            fn(args...);
        }
        --_invoking;
        Compact();
    }

private:
    struct Listener {
        Fn fn;
        Ref<Object> owner;
        bool owned;
        uint32_t id;
    };
    void Compact() {
        if (_invoking == 0) std::erase_if(_listeners, [](const Listener& l) { return !l.fn; });
    }

    std::vector<Listener> _listeners;
    uint32_t _nextId = 0;
    int _invoking = 0;
};
