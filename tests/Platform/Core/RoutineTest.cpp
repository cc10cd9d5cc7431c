/*
 * Checks the frame in which a coroutine resumes after each kind of wait, and what ends it early.
 * Runner's routines add a line to its log when they get past a wait, many with the frame number,
 * and the tests step the engine and compare the log. StartRoutine runs the body up to its first
 * wait at once; the rest runs during Step. Routines are tied to their object being active, not to
 * the component being enabled, and routineCount shows whether stopped ones are really gone.
 */
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <string>
#include <vector>

namespace {
class Runner : public Component {
public:
    std::vector<std::string> log;

    Routine Timed() {
        log.push_back("start@" + std::to_string(Time::frameCount));
        co_await WaitForSeconds(0.1f);
        log.push_back("seconds@" + std::to_string(Time::frameCount));
        co_await NextFrame();
        log.push_back("next@" + std::to_string(Time::frameCount));
        co_await WaitFrames(3);
        log.push_back("frames@" + std::to_string(Time::frameCount));
    }
    Routine Realtime() {
        co_await WaitForSecondsRealtime(0.05f);
        log.push_back("real@" + std::to_string(Time::frameCount));
    }
    bool flag = false;
    std::vector<std::string>* outside = nullptr; // a copy of the log that outlives the component
    Routine Until() {
        co_await WaitUntil([this] { return flag; });
        log.push_back("until@" + std::to_string(Time::frameCount));
    }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }
    Routine Child() {
        co_await WaitFrames(2);
        log.push_back("child done");
    }
    Routine Parent() {
        // The child is started as a routine of its own and the parent waits on its handle, so
        // "child done" must be logged before "parent resumed".
        co_await WaitRoutine{StartRoutine(Child())};
        log.push_back("parent resumed");
    }
    Routine EndOfFrame() {
        co_await WaitForEndOfFrame();
        log.push_back("eof");
    }
    // Ends itself by switching its own object off (or destroying it), then keeps running.
    Routine SwitchesSelfOff(bool destroy) {
        co_await NextFrame();
        // This local lives in the coroutine frame. Using it after the stop shows that the frame is
        // not freed while its own code is still running.
        std::string text = "still here";
        if (destroy)
            Object::Destroy(gameObject());
        else
            gameObject()->SetActive(false);
        log.push_back(text); // the frame must still be valid after the stop
        if (outside) *outside = log;
        // The stop takes hold here: the routine suspends and must not be resumed, so "never" must
        // not reach the log.
        co_await NextFrame();
        log.push_back("never");
        if (outside) *outside = log;
    }
    Routine Awaits(AsyncOperationPtr op) {
        co_await op;
        log.push_back("loaded@" + std::to_string(Time::frameCount));
    }
};

class RoutineTest : public EngineFixture {
protected:
    Runner* Make() { return GameObject::Create("R")->AddComponent<Runner>(); }
};
using V = std::vector<std::string>;
} // namespace

TEST_F(RoutineTest, WaitsResumeOnTheRightFrames) {
    Runner* r = Make();
    r->StartRoutine(r->Timed()); // runs to its first wait at once, in frame 0
    EXPECT_EQ(r->log, (V{"start@0"}));
    Step(12); // 0.1 s at 1/60 s: due in frame 6
    // Each wait counts from the frame in which the one before it ended: 6 + 1 = 7, then 7 + 3 =
    // 10.
    EXPECT_EQ(r->log, (V{"start@0", "seconds@6", "next@7", "frames@10"}));
}

TEST_F(RoutineTest, ScaledWaitsFreezeWithTimeScaleButRealtimeDoesNot) {
    Runner* r = Make();
    Time::timeScale = 0;
    r->StartRoutine(r->Timed());
    r->StartRoutine(r->Realtime());
    Step(10);
    // Real time still moves on by 1/60 s a frame, so 0.05 s is over in frame 3, while the scaled
    // wait has made no progress in ten frames.
    EXPECT_EQ(r->log, (V{"start@0", "real@3"}));
    Time::timeScale = 1;
    Step(6);
    // The full 0.1 s is still to run when time moves again: frame 10 + 6 = 16.
    EXPECT_EQ(r->log.back(), "seconds@16");
}

TEST_F(RoutineTest, UntilEndOfFrameAndChildRoutines) {
    Runner* r = Make();
    r->StartRoutine(r->Until());
    r->StartRoutine(r->Parent());
    r->StartRoutine(r->EndOfFrame());
    Step(1);
    // Set after frame 1, so the condition is first true in frame 2. The child's two-frame wait
    // ends then too, but Until was started earlier and logs first.
    r->flag = true;
    Step(2);
    EXPECT_EQ(r->log, (V{"eof", "until@2", "child done", "parent resumed"}));
}

TEST_F(RoutineTest, RoutinesStopWithTheirObject) {
    Runner* r = Make();
    r->StartRoutine(r->Forever());
    Step(2);
    // The first wait comes before the first tick, so starting logs nothing and two frames give two
    // ticks.
    EXPECT_EQ(r->log.size(), 2u);
    r->gameObject()->SetActive(false);
    Step(3);
    EXPECT_EQ(r->log.size(), 2u);
    EXPECT_EQ(engine->routineCount(), 0);
    // Disabling the component alone keeps them, as the usual engines do.
    r->gameObject()->SetActive(true);
    // Switching the object back on does not revive the old routine, so a new one is started. One
    // tick in the next frame, from 2 to 3, shows that just one is running.
    r->StartRoutine(r->Forever());
    r->SetEnabled(false);
    Step(1);
    EXPECT_EQ(r->log.size(), 3u);
    Object::Destroy(r->gameObject());
    Step(2);
    EXPECT_EQ(engine->routineCount(), 0);
}

TEST_F(RoutineTest, RoutineThatStopsItsOwnObjectFinishesItsStepSafely) {
    for (bool destroy : {false, true}) {
        Runner* r = Make();
        V seen;
        r->outside = &seen;
        // Tells the two passes apart: the handle is empty after destruction but still set when the
        // object was only switched off.
        Ref<Runner> ref(r);
        r->StartRoutine(r->SwitchesSelfOff(destroy));
        Step(3);
        EXPECT_EQ(seen, V{"still here"}) << destroy;
        EXPECT_EQ(engine->routineCount(), 0) << destroy;
        EXPECT_EQ(static_cast<bool>(ref), !destroy);
        // The object that was merely switched off still exists, so it is removed here before the
        // next pass.
        if (!destroy) Object::Destroy(r->gameObject());
        Step(1);
    }
}

TEST_F(RoutineTest, StopRoutineAndStartOnInactiveObject) {
    Runner* r = Make();
    RoutineHandle h = r->StartRoutine(r->Forever());
    Step(1);
    r->StopRoutine(h);
    r->StopRoutine(h); // twice is harmless
    Step(2);
    EXPECT_EQ(r->log.size(), 1u);
    r->gameObject()->SetActive(false);
    LogCapture log;
    // An inactive object cannot run routines: the handle comes back unset and an error is logged.
    EXPECT_FALSE(r->StartRoutine(r->Forever()).IsSet());
    EXPECT_TRUE(log.HasError("StartRoutine"));
}

TEST_F(RoutineTest, AsyncOperationCompletesOnALaterFrame) {
    Runner* r = Make();
    auto op = std::make_shared<AsyncOperation>();
    bool worked = false;
    engine->CompleteLater(op, 2, [&] { worked = true; });
    r->StartRoutine(r->Awaits(op));
    Step(1);
    EXPECT_FALSE(op->isDone);
    Step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(worked);
    // The load must complete before waiting routines are checked in that frame, or this would read
    // "loaded@3".
    EXPECT_EQ(r->log, (V{"loaded@2"})); // resumed in the frame the load finished
}
