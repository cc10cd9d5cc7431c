// Runs callbacks later on the main thread: after a number of frame steps, after a span of
// game time (the scaled clock), once or looping, and every step. Main advances it once per
// frame. Main thread only, no locking; a step allocates nothing of its own.
#pragma once

#include "Shell/Callback.h"

#include <cstdint>
#include <vector>

using OnScheduler = Extend::Event::Callback<>;

class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete; // entries are owned by one scheduler
    Scheduler& operator=(const Scheduler&) = delete;

    // The shared scheduler, created on first use and kept for the whole process.
    static Scheduler& Instance();

    // Runs `callback` in the frame step `frame` steps from now (0 and 1 both mean the next
    // step), then every `frame` steps while `loop` is set. The same callback may be added many times.
    // Every Add takes a non-empty callback: an empty one asserts in debug builds and is ignored.
    void AddFrame(uint32_t frame, bool loop, const OnScheduler& callback);
    // Removes the earliest added frame entry with an equal callback.
    void RemoveFrame(const OnScheduler& callback);

    // Runs `callback` in the first step whose game time is `time` seconds later or more, then
    // every `time` seconds while `loop` is set. Ignored when an equal timer already exists.
    void AddTimer(float time, bool loop, const OnScheduler& callback);
    // True when a timer with an equal callback, exactly this interval and this loop flag exists.
    [[nodiscard]] bool IsAddTimer(float time, bool loop, const OnScheduler& callback) const;
    // Removes the earliest added timer with an equal callback; an empty callback does nothing.
    void RemoveTimer(const OnScheduler& callback);

    // Runs `callback` in every step from the next one on (or this one, if added by another one).
    void AddUpdator(const OnScheduler& callback);
    // Removes the earliest added every-step entry with an equal callback.
    void RemoveUpdator(const OnScheduler& callback);

    // One frame step: due frame entries, then due timers (each list most recently added
    // first), then the every-step callbacks in the order added. An entry whose scene object
    // has been destroyed is dropped instead of run.
    void Update();

    // Drops every entry and starts the step count again, as a new process has it. Not during a step.
    void Clear();

private:
    struct FrameScheduler {
        uint32_t ID;
        uint32_t Frame;     // interval in steps
        uint32_t RealFrame; // step number at which it is due
        bool IsLoop;
        OnScheduler Callback;
        bool Removed = false; // removed during a step; swept when the step ends
    };
    struct TimeScheduler {
        uint32_t ID;
        float RealTime; // game time at which it is due
        float Time;     // interval in seconds
        bool IsLoop;
        OnScheduler Callback;
        bool Removed = false;
    };
    struct UpdateScheduler {
        OnScheduler Callback;
        bool Removed = false;
    };

    template <class Entry> void RemoveFirst(std::vector<Entry>& list, const OnScheduler& callback);
    template <class Entry, class IsDue, class Advance>
    void RunDue(std::vector<Entry>& list, IsDue isDue, Advance advance);
    void RunUpdators();
    void Sweep();

    std::vector<FrameScheduler> _frameDelegates;
    std::vector<TimeScheduler> _timeSchedulers;
    std::vector<UpdateScheduler> _updateScheduler;
    uint32_t _curFrame = 0;
    uint32_t _curAllotID = 0;
    int _walkDepth = 0;       // > 0 while a step runs callbacks: removals only mark entries
    bool _hasRemoved = false; // some entry is marked and waits for the sweep
};
