// The frame step walks the live lists by index. Entries removed while a step runs are only
// marked and swept when the step ends, so indices never shift under a walk: a removed entry
// never runs and no entry runs twice in one step.
#include "Shell/Scheduler.h"

#include "Platform/Core/Time.h"

#include <algorithm>
#include <cassert>

namespace {
// Keeps the walk depth right even if a callback unwinds the step.
class WalkScope {
public:
    WalkScope(int& depth, void (*onExit)(void*), void* owner)
        : _depth(depth), _onExit(onExit), _owner(owner) {
        ++_depth;
    }
    ~WalkScope() {
        --_depth;
        _onExit(_owner);
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;

private:
    int& _depth;
    void (*_onExit)(void*);
    void* _owner;
};
} // namespace

Scheduler& Scheduler::Instance() {
    // Never destroyed: entries may be removed by owners torn down at exit.
    static Scheduler* instance = new Scheduler();
    return *instance;
}

void Scheduler::AddFrame(uint32_t frame, bool loop, const OnScheduler& callback) {
    assert(!callback.IsEmpty() && "scheduler entries need a callback");
    if (callback.IsEmpty()) return;
    ++_curAllotID;
    _frameDelegates.push_back(FrameScheduler{_curAllotID, frame, _curFrame + frame, loop, callback});
}

void Scheduler::RemoveFrame(const OnScheduler& callback) {
    RemoveFirst(_frameDelegates, callback);
}

void Scheduler::AddTimer(float time, bool loop, const OnScheduler& callback) {
    assert(!callback.IsEmpty() && "scheduler entries need a callback");
    if (callback.IsEmpty() || IsAddTimer(time, loop, callback)) return;
    ++_curAllotID;
    _timeSchedulers.push_back(TimeScheduler{_curAllotID, ::Time::time + time, time, loop, callback});
}

bool Scheduler::IsAddTimer(float time, bool loop, const OnScheduler& callback) const {
    return std::any_of(_timeSchedulers.begin(), _timeSchedulers.end(), [&](const TimeScheduler& e) {
        return !e.Removed && e.Callback == callback && e.Time == time && e.IsLoop == loop;
    });
}

void Scheduler::RemoveTimer(const OnScheduler& callback) {
    if (callback.IsEmpty()) return;
    RemoveFirst(_timeSchedulers, callback);
}

void Scheduler::AddUpdator(const OnScheduler& callback) {
    assert(!callback.IsEmpty() && "scheduler entries need a callback");
    if (callback.IsEmpty()) return;
    _updateScheduler.push_back(UpdateScheduler{callback});
}

void Scheduler::RemoveUpdator(const OnScheduler& callback) {
    RemoveFirst(_updateScheduler, callback);
}

template <class Entry> void Scheduler::RemoveFirst(std::vector<Entry>& list, const OnScheduler& callback) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Removed || !(list[i].Callback == callback)) continue;
        if (_walkDepth > 0) {
            list[i].Removed = true;
            _hasRemoved = true;
        } else {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

template <class Entry, class IsDue, class Advance>
void Scheduler::RunDue(std::vector<Entry>& list, IsDue isDue, Advance advance) {
    // From the last entry present when the walk starts; entries added meanwhile wait a step.
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size() || list[i].Removed || !isDue(list[i])) continue;
        // A copy: the callback may add entries and so move the list's storage.
        const OnScheduler callback = list[i].Callback;
        const bool ran = callback.Invoke();
        Entry& entry = list[i];
        if (entry.Removed) continue; // the callback removed it
        if (ran && entry.IsLoop) {
            advance(entry); // from its previous due point, so a stalled loop catches up step by step
        } else {
            // One-shot done, or its scene object is gone.
            entry.Removed = true;
            _hasRemoved = true;
        }
    }
}

void Scheduler::RunUpdators() {
    // Upward, re-reading the length: an updator added by another runs in this same step.
    for (size_t i = 0; i < _updateScheduler.size(); ++i) {
        if (_updateScheduler[i].Removed) continue;
        const OnScheduler callback = _updateScheduler[i].Callback;
        if (!callback.Invoke() && !_updateScheduler[i].Removed) {
            _updateScheduler[i].Removed = true;
            _hasRemoved = true;
        }
    }
}

void Scheduler::Sweep() {
    if (_walkDepth > 0 || !_hasRemoved) return;
    const auto removed = [](const auto& e) { return e.Removed; };
    std::erase_if(_frameDelegates, removed);
    std::erase_if(_timeSchedulers, removed);
    std::erase_if(_updateScheduler, removed);
    _hasRemoved = false;
}

void Scheduler::Clear() {
    assert(_walkDepth == 0 && "Scheduler::Clear inside a step");
    _frameDelegates.clear();
    _timeSchedulers.clear();
    _updateScheduler.clear();
    _curFrame = 0;
    _curAllotID = 0;
    _hasRemoved = false;
}

void Scheduler::Update() {
    ++_curFrame;
    WalkScope walk(
        _walkDepth, [](void* self) { static_cast<Scheduler*>(self)->Sweep(); }, this);

    const uint32_t now = _curFrame;
    RunDue(
        _frameDelegates, [now](const FrameScheduler& e) { return e.RealFrame <= now; },
        [](FrameScheduler& e) { e.RealFrame += e.Frame; });
    RunDue(
        _timeSchedulers, [](const TimeScheduler& e) { return e.RealTime <= ::Time::time; },
        [](TimeScheduler& e) { e.RealTime += e.Time; });
    RunUpdators();
}
