#include "Enemy/EnemyEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct Listener {
    std::string* log = nullptr;
    char name = '?';
    EnemyEvent<>* event = nullptr;
    Listener* victim = nullptr; // removed by this one when it runs
    bool reenter = false;       // broadcasts the event again, once, from inside
    void On() {
        *log += name;
        if (victim) event->Remove(Extend::Event::Callback<>::Bind<&Listener::On>(victim));
        if (reenter) {
            reenter = false;
            event->Invoke();
        }
    }
};

// A handler removed during a broadcast still hears that one (the list is taken as it was)
// and not the next; a broadcast from inside a handler reaches everyone too.
TEST(EnemyEventTest, BroadcastsSeeTheListAsItWasWhenTheyBegan) {
    std::string log;
    EnemyEvent<> event;
    Listener a{&log, 'a', &event}, b{&log, 'b', &event}, c{&log, 'c', &event};
    a.victim = &c;
    b.reenter = true;
    for (Listener* l : {&a, &b, &c})
        event.Add(Extend::Event::Callback<>::Bind<&Listener::On>(l));
    event.Invoke();
    // a removes c; b broadcasts again (a, b run; c is gone by then); then the outer c runs.
    EXPECT_EQ(log, "ababc");
    log.clear();
    event.Invoke();
    EXPECT_EQ(log, "ab");
}
} // namespace
