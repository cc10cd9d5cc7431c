// A multicast callback for the zombie manager's broadcasts: handlers run in subscription
// order, a destroyed handler's object is skipped, and adding removes an equal handler first
// so nothing is subscribed twice.
#pragma once

#include "Shell/Callback.h"

#include <algorithm>
#include <vector>

template <class... Args> class EnemyEvent {
public:
    using Handler = Extend::Event::Callback<Args...>;

    void Add(const Handler& handler) {
        Remove(handler);
        _handlers.push_back(handler);
    }
    void Remove(const Handler& handler) {
        auto it = std::find(_handlers.begin(), _handlers.end(), handler);
        if (it != _handlers.end()) _handlers.erase(it);
    }
    void Clear() { _handlers.clear(); }
    [[nodiscard]] bool IsEmpty() const { return _handlers.empty(); }
    [[nodiscard]] int Count() const { return static_cast<int>(_handlers.size()); }
    void Reserve(int count) {
        _handlers.reserve(static_cast<size_t>(count));
        _snapshot.reserve(static_cast<size_t>(count));
    }

    // Walks a copy: a handler may subscribe or unsubscribe others while the event runs. The
    // copy lives in a kept list, so a broadcast allocates nothing once the list has grown;
    // a broadcast from inside a handler takes a copy of its own.
    void Invoke(const Args&... args) const {
        if (_handlers.empty()) return;
        if (_invoking) {
            std::vector<Handler> now = _handlers;
            for (const Handler& h : now)
                h.Invoke(args...);
            return;
        }
        _invoking = true;
        _snapshot.assign(_handlers.begin(), _handlers.end());
        for (const Handler& h : _snapshot)
            h.Invoke(args...);
        _snapshot.clear();
        _invoking = false;
    }

private:
    std::vector<Handler> _handlers;
    mutable std::vector<Handler> _snapshot;
    mutable bool _invoking = false;
};
