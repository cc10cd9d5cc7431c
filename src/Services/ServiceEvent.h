// A multicast event of the services (ad failures, music switch changes): listeners bound to
// (object, method), each registered once. Listeners of destroyed objects are skipped.
#pragma once

#include "Shell/Callback.h"

#include <algorithm>
#include <string>
#include <vector>

template <class... Args> class ServiceEvent {
public:
    using Listener = Extend::Event::Callback<Args...>;

    // Adding an equal listener again does nothing.
    void Add(const Listener& l) {
        if (!l.IsEmpty() && std::find(_listeners.begin(), _listeners.end(), l) == _listeners.end())
            _listeners.push_back(l);
    }
    void Remove(const Listener& l) { std::erase(_listeners, l); }
    void Clear() { _listeners.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(_listeners.size()); }

    // Over a copy: a listener may unsubscribe itself while it runs.
    void Invoke(const Args&... args) const {
        const std::vector<Listener> copy = _listeners;
        for (const auto& l : copy)
            l.Invoke(args...);
    }

private:
    std::vector<Listener> _listeners;
};

using AdFailedEvent = ServiceEvent<std::string>;
