// Scheduler: when frame and time entries fall due, looping catch-up, duplicates, walk order,
// and lists changed by the callbacks of the step that walks them.
#include "Shell/Scheduler.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Extend::Event::MakeCallback;

namespace {

class SchedulerTest : public ::testing::Test {
protected:
    // Records its name in `order` and the step number in `ranAt`, then does `then`.
    struct Tick {
        SchedulerTest* test;
        std::string name;
        std::function<void()> then;
        std::vector<int> ranAt;

        void Run() {
            ranAt.push_back(test->_step);
            test->order.push_back(name);
            if (then) then();
        }
        [[nodiscard]] OnScheduler cb() { return MakeCallback<&Tick::Run>(this); }
    };

    void SetUp() override { ::Time::Reset(); }
    void TearDown() override { ::Time::Reset(); }

    // One frame step at the given game time (the time stays where it is when omitted).
    void Step(float time = -1) {
        if (time >= 0) ::Time::time = time;
        ++_step;
        scheduler.Update();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step();
    }

    Scheduler scheduler;
    std::vector<std::string> order;
    Tick a{this, "A"}, b{this, "B"}, c{this, "C"};
    int _step = 0;
};

struct FrameCase {
    uint32_t frame;
    bool loop;
    std::vector<int> ranAt; // within 9 steps
};
void PrintTo(const FrameCase& c, std::ostream* os) {
    *os << "AddFrame(" << c.frame << ", " << c.loop << ")";
}

class SchedulerFrameTest : public SchedulerTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(SchedulerFrameTest, FrameEntryRunsInTheStepsItIsDue) {
    Steps(2); // the frame counter is not at zero when the entry is added
    _step = 0;
    scheduler.AddFrame(GetParam().frame, GetParam().loop, a.cb());
    Steps(9);
    EXPECT_EQ(a.ranAt, GetParam().ranAt);
}

INSTANTIATE_TEST_SUITE_P(Shell, SchedulerFrameTest,
                         ::testing::Values(FrameCase{0, false, {1}}, FrameCase{1, false, {1}},
                                           FrameCase{2, false, {2}}, FrameCase{3, true, {3, 6, 9}},
                                           FrameCase{0, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}}));

TEST_F(SchedulerTest, RemoveFrameStopsALoopAndTakesOnlyTheEarliestEqualEntry) {
    scheduler.AddFrame(1, true, a.cb());
    scheduler.AddFrame(1, true, a.cb()); // duplicates are allowed and both run
    Step();
    EXPECT_EQ(a.ranAt, (std::vector<int>{1, 1}));

    scheduler.RemoveFrame(a.cb());
    Step();
    EXPECT_EQ(a.ranAt, (std::vector<int>{1, 1, 2}));
    scheduler.RemoveFrame(a.cb());
    scheduler.RemoveFrame(a.cb()); // nothing left to remove
    Step();
    EXPECT_EQ(a.ranAt.size(), 3u);
}

TEST_F(SchedulerTest, TimerRunsInTheFirstStepAtOrPastItsDueTime) {
    Step(1.0f);
    scheduler.AddTimer(0.25f, false, a.cb()); // due at 1.25
    Step(1.125f);
    Step(1.25f);
    Step(1.375f);
    EXPECT_EQ(a.ranAt, (std::vector<int>{3}));
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsTimersUntilTimeResumes) {
    Engine engine; // its frames advance the scaled clock the scheduler reads
    scheduler.AddTimer(0.25f, false, a.cb());
    ::Time::timeScale = 0;
    for (int i = 0; i < 10; ++i) {
        engine.Frame(0.1f);
        Step();
    }
    EXPECT_TRUE(a.ranAt.empty());

    ::Time::timeScale = 1;
    engine.Frame(0.1f);
    Step();
    engine.Frame(0.1f);
    Step();
    EXPECT_TRUE(a.ranAt.empty());
    engine.Frame(0.1f);
    Step();
    EXPECT_EQ(a.ranAt, (std::vector<int>{13}));
}

TEST_F(SchedulerTest, LoopingTimerCatchesUpOneRunPerStepAfterAStall) {
    scheduler.AddTimer(0.25f, true, a.cb()); // due at 0.25, 0.5, 0.75, 1.0, 1.25...
    Step(1.0f);                              // a one-second stall
    Step();
    Step();
    Step();
    Step(); // caught up: the next due point is 1.25
    Step(1.25f);
    EXPECT_EQ(a.ranAt, (std::vector<int>{1, 2, 3, 4, 6}));
}

TEST_F(SchedulerTest, AnEqualTimerIsNotAddedTwice) {
    scheduler.AddTimer(1, false, a.cb());
    Step(0.5f);
    scheduler.AddTimer(1, false, a.cb()); // ignored: no second entry and no restart
    EXPECT_TRUE(scheduler.IsAddTimer(1, false, a.cb()));
    EXPECT_FALSE(scheduler.IsAddTimer(1, true, a.cb()));
    EXPECT_FALSE(scheduler.IsAddTimer(2, false, a.cb()));
    EXPECT_FALSE(scheduler.IsAddTimer(1, false, b.cb()));

    scheduler.AddTimer(1, true, b.cb());
    scheduler.AddTimer(1, false, b.cb()); // another loop flag: a second entry
    Step(1.0f);
    Step(1.5f);
    EXPECT_EQ(a.ranAt, (std::vector<int>{2}));
    EXPECT_EQ(b.ranAt, (std::vector<int>{3, 3}));

    scheduler.RemoveTimer(OnScheduler{}); // empty: nothing happens
    scheduler.RemoveTimer(c.cb());        // not scheduled: nothing happens
    scheduler.RemoveTimer(b.cb());        // the looping one, due again at 2.5
    Step(2.5f);
    EXPECT_EQ(b.ranAt, (std::vector<int>{3, 3}));
    EXPECT_FALSE(scheduler.IsAddTimer(1, true, b.cb()));
}

TEST_F(SchedulerTest, StepRunsFramesThenTimersThenUpdatorsNewestFirstInEachList) {
    Tick t1{this, "T1"}, t2{this, "T2"}, u1{this, "U1"}, u2{this, "U2"};
    scheduler.AddUpdator(u1.cb());
    scheduler.AddTimer(0, false, t1.cb());
    scheduler.AddFrame(1, false, a.cb());
    scheduler.AddUpdator(u2.cb());
    scheduler.AddTimer(0, false, t2.cb());
    scheduler.AddFrame(1, false, b.cb());
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"B", "A", "T2", "T1", "U1", "U2"}));
}

TEST_F(SchedulerTest, EntriesAddedDuringTheirListsWalkWaitForTheNextStep) {
    Tick u{this, "U"};
    a.then = [&] { scheduler.AddFrame(1, false, a.cb()); }; // reschedules itself
    b.then = [&] { scheduler.AddTimer(0, false, c.cb()); };
    c.then = [&] { scheduler.AddUpdator(u.cb()); };
    scheduler.AddFrame(1, false, a.cb());
    scheduler.AddTimer(0, false, b.cb());

    Steps(4);
    EXPECT_EQ(a.ranAt, (std::vector<int>{1, 2, 3, 4})); // once per step
    EXPECT_EQ(b.ranAt, (std::vector<int>{1}));
    EXPECT_EQ(c.ranAt, (std::vector<int>{2}));
    EXPECT_EQ(u.ranAt, (std::vector<int>{2, 3, 4})); // updators come after the timers of the step
}

TEST_F(SchedulerTest, UpdatorAddedByAnUpdatorRunsInTheSameStep) {
    a.then = [&] {
        scheduler.AddUpdator(b.cb());
        a.then = nullptr;
    };
    scheduler.AddUpdator(a.cb());
    Step();
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));
}

// Callbacks that remove entries of the list being walked: nothing removed runs, nothing runs
// twice, nothing is skipped. A, B, C are looping entries due every step (walked C, B, A for
// frames; A, B, C for updators).
struct RemovalCase {
    const char* what;
    bool updators;
    char remover, removed;
    std::vector<std::string> step1, step2;
};
void PrintTo(const RemovalCase& c, std::ostream* os) {
    *os << c.what;
}

class SchedulerRemovalTest : public SchedulerTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(SchedulerRemovalTest, RemovalDuringTheWalk) {
    const RemovalCase& p = GetParam();
    Tick* ticks[] = {&a, &b, &c};
    Tick& remover = *ticks[p.remover - 'A'];
    Tick& removed = *ticks[p.removed - 'A'];
    remover.then = [&] {
        if (p.updators) {
            scheduler.RemoveUpdator(removed.cb());
        } else {
            scheduler.RemoveFrame(removed.cb());
        }
        remover.then = nullptr;
    };
    for (Tick* t : ticks) {
        if (p.updators) {
            scheduler.AddUpdator(t->cb());
        } else {
            scheduler.AddFrame(0, true, t->cb());
        }
    }
    Step();
    EXPECT_EQ(order, p.step1) << p.what;
    order.clear();
    Step();
    EXPECT_EQ(order, p.step2) << p.what;
}

INSTANTIATE_TEST_SUITE_P(
    Shell, SchedulerRemovalTest,
    ::testing::Values(
        RemovalCase{"frame C removes A, not reached yet", false, 'C', 'A', {"C", "B"}, {"C", "B"}},
        RemovalCase{"frame B removes C, already run", false, 'B', 'C', {"C", "B", "A"}, {"B", "A"}},
        RemovalCase{"frame B removes itself", false, 'B', 'B', {"C", "B", "A"}, {"C", "A"}},
        RemovalCase{"updator A removes itself", true, 'A', 'A', {"A", "B", "C"}, {"B", "C"}},
        RemovalCase{"updator B removes A, already run", true, 'B', 'A', {"A", "B", "C"}, {"B", "C"}},
        RemovalCase{"updator A removes C", true, 'A', 'C', {"A", "B"}, {"A", "B"}}));

class CoolDownButton : public Component {
public:
    int runs = 0;
    void CoolDown() { ++runs; }
};

TEST_F(SchedulerTest, EntriesOfADestroyedObjectAreDroppedNotRun) {
    Engine engine;
    auto* button = GameObject::Create("Button")->AddComponent<CoolDownButton>();
    const OnScheduler cb = MakeCallback<&CoolDownButton::CoolDown>(button);
    scheduler.AddFrame(1, true, cb);
    scheduler.AddTimer(0, true, cb);
    scheduler.AddUpdator(cb);
    scheduler.AddUpdator(a.cb());
    Step();
    EXPECT_EQ(button->runs, 3);

    Object::Destroy(button->gameObject()); // its entries were never removed
    Step();
    EXPECT_EQ(button->runs, 3); // still in memory until the frame ends, but not run
    engine.Frame(0.1f);         // freed here
    Step();
    EXPECT_EQ(a.ranAt, (std::vector<int>{1, 2, 3}));
}

} // namespace
