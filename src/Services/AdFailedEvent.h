// The ad service's failure event: listeners taking the placement name, each registered once
// (adding an equal listener again does nothing). Listeners of destroyed objects are skipped.
#pragma once

#include "Shell/Callback.h"

#include <algorithm>
#include <string>
#include <vector>

class AdFailedEvent {
public:
    using Listener = Extend::Event::Callback<std::string>;

    void Add(const Listener& l) {
        if (!l.IsEmpty() && std::find(_listeners.begin(), _listeners.end(), l) == _listeners.end())
            _listeners.push_back(l);
    }
    void Remove(const Listener& l) { std::erase(_listeners, l); }
    void Clear() { _listeners.clear(); }
    [[nodiscard]] int Count() const { return static_cast<int>(_listeners.size()); }

    // Over a copy: a listener may unsubscribe itself while it runs.
    void Invoke(const std::string& placement) const {
        const std::vector<Listener> copy = _listeners;
        for (const auto& l : copy)
            l.Invoke(placement);
    }

private:
    std::vector<Listener> _listeners;
};
