// Routines: C++20 coroutines owned by a component and resumed by the engine's frame loop.
//   Routine Panel::Close() { co_await WaitForSeconds(0.2f); gameObject()->SetActive(false); }
// Waits: WaitForSeconds (scaled), WaitForSecondsRealtime, NextFrame, WaitFrames(n),
// WaitForEndOfFrame, WaitUntil(predicate), an AsyncOperationPtr, WaitRoutine(handle).
// Prefer member-function routines: a lambda routine must not capture by reference.
#pragma once

#include "Platform/Core/AsyncOperation.h"
#include "Platform/Core/Coroutine.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    [[nodiscard]] bool IsSet() const { return index != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    enum class Kind : uint8_t { None, Seconds, Realtime, Frames, EndOfFrame, Until, Async, Routine };
    Kind kind = Kind::None;
    double until = 0; // Seconds: scaled time; Realtime: real time
    int frame = 0;    // Frames: resume when frameCount >= frame
    bool (*predicate)(void*) = nullptr;
    void* context = nullptr;
    AsyncOperationPtr operation;
    RoutineHandle routine;
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        // Frames come from size-class blocks: starting a routine on a frame path reuses a
        // freed frame instead of asking the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); } // exceptions never cross the frame loop
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }
    // Hands the coroutine to the engine.
    Handle Release() { return std::exchange(_h, {}); }

private:
    explicit Routine(Handle h) : _h(h) {}
    Handle _h;
};

namespace RoutineDetail {
double Now();     // scaled clock
double RealNow(); // real clock
int FrameNow();   // frame count
} // namespace RoutineDetail

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Seconds;
        w.until = RoutineDetail::Now() + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Realtime;
        w.until = RoutineDetail::RealNow() + seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames;
    explicit WaitFrames(int n) : frames(n < 1 ? 1 : n) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Frames;
        w.frame = RoutineDetail::FrameNow() + frames;
    }
    void await_resume() const noexcept {}
};

struct NextFrame : WaitFrames {
    NextFrame() : WaitFrames(1) {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { h.promise().wait.kind = RoutineWait::Kind::EndOfFrame; }
    void await_resume() const noexcept {}
};

// Resumes in the first routine pass where the predicate holds. The predicate lives in the
// awaiter, inside the coroutine frame, so waiting allocates nothing.
template <class F> struct WaitUntil {
    F predicate;
    explicit WaitUntil(F f) : predicate(std::move(f)) {}
    bool await_ready() { return false; }
    void await_suspend(Routine::Handle h) {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Until;
        w.predicate = [](void* p) -> bool { return (*static_cast<F*>(p))(); };
        w.context = &predicate;
    }
    void await_resume() const noexcept {}
};

struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine.IsSet(); }
    void await_suspend(Routine::Handle h) const {
        auto& w = h.promise().wait;
        w.kind = RoutineWait::Kind::Routine;
        w.routine = routine;
    }
    void await_resume() const noexcept {}
};

inline auto operator co_await(const AsyncOperationPtr& op) {
    struct A {
        AsyncOperationPtr op;
        bool await_ready() const noexcept { return !op || op->isDone; }
        void await_suspend(Routine::Handle h) const {
            auto& w = h.promise().wait;
            w.kind = RoutineWait::Kind::Async;
            w.operation = op;
        }
        void await_resume() const noexcept {}
    };
    return A{op};
}
