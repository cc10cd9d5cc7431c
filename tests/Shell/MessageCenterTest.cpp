// Message center: walk order, registration identity, exact type matching, and lists that
// change while a send walks them.
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

using Extend::Event::Callback;
using Extend::Event::MakeCallback;

namespace {

// Checks the message bus by letting listeners write into this shared list, so that the order of
// its entries is the order in which they ran. Recorders are bound to message names with
// MakeCallback, and SendMessage walks the listeners from the newest to the oldest. Some recorders
// send, add, remove or clear from inside their own call, which shows how a walk copes with a list
// that changes under it. The bus and this list are global, so the fixture empties both before each
// test.
std::vector<std::string> calls;

// Appends "name" (and the arguments) to `calls`; some methods also act on the bus.
struct Recorder {
    std::string name;
    std::string_view alsoSend;        // OnNone sends this message first
    Recorder* removeOnCall = nullptr; // OnNone removes this recorder's OnNone from "M"
    // Empties the whole bus, not just "M".
    bool clearOnCall = false;
    Recorder* addOnCall = nullptr; // OnNone registers this recorder's OnNone under "M"

    // The name is recorded before anything else, so entries from a nested send follow that of the
    // listener that caused it. Clearing comes last and would also wipe a listener added in the
    // same call.
    void OnNone() {
        calls.push_back(name);
        if (!alsoSend.empty()) MessageCenter::SendMessage(alsoSend);
        if (removeOnCall) MessageCenter::RemoveListener("M", MakeCallback<&Recorder::OnNone>(removeOnCall));
        if (addOnCall) MessageCenter::AddListener("M", MakeCallback<&Recorder::OnNone>(addOnCall));
        if (clearOnCall) MessageCenter::Clear();
    }
    void OnInt(int v) { calls.push_back(name + " int " + std::to_string(v)); }
    // Differs from OnInt only in signedness, which is enough to make it another message type.
    void OnUInt(unsigned v) { calls.push_back(name + " uint " + std::to_string(v)); }
    void OnTwo(int a, int b) {
        calls.push_back(name + " two " + std::to_string(a) + "," + std::to_string(b));
    }
    void OnText(const std::string& s) { calls.push_back(name + " text " + s); }
    // std::to_string prints a float with six decimals, so 0.5 is recorded as 0.500000.
    void OnFive(int a, unsigned b, float c, std::string d, bool e) {
        calls.push_back(name + " five " + std::to_string(a) + "," + std::to_string(b) + "," +
                        std::to_string(c) + "," + d + "," + (e ? "true" : "false"));
    }
};

void FreeListener(int v) {
    calls.push_back("free " + std::to_string(v));
}

class MessageCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessageCenter::Clear();
        calls.clear();
    }
    // The bus holds pointers to recorders that are members of the fixture or locals of a test, so
    // they must not stay registered after it.
    void TearDown() override { MessageCenter::Clear(); }

    // Builds a new callback on each call. A later removal can still match it, because callbacks
    // compare by target and method.
    static void Listen(std::string_view name, Recorder& r) {
        MessageCenter::AddListener(name, MakeCallback<&Recorder::OnNone>(&r));
    }

    Recorder a{"A"}, b{"B"}, c{"C"};
};

TEST_F(MessageCenterTest, MostRecentlyRegisteredRunsFirstAndArgumentsArrive) {
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&Recorder::OnInt>(&a));
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&Recorder::OnInt>(&b));
    // A free function has no target object, yet it takes its place in the same order: registered
    // last, it runs first.
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&FreeListener>());

    MessageCenter::SendMessage(MessageID::UPDATE_COIN, 120);

    EXPECT_EQ(calls, (std::vector<std::string>{"free 120", "B int 120", "A int 120"}));
}

TEST_F(MessageCenterTest, CallbacksCompareByTargetAndMethod) {
    // Each call builds a fresh callback, as panels do in their show and close steps.
    MessageCenter::AddListener("M", MakeCallback<&Recorder::OnNone>(&a));
    // Equal to the callback registered just before, though built another way, so it is not added
    // again and A runs only once.
    MessageCenter::AddListener("M", Callback<>::Bind<&Recorder::OnNone>(&a));
    MessageCenter::AddListener("N", MakeCallback<&Recorder::OnNone>(&a)); // same method, other name
    MessageCenter::AddListener("M", MakeCallback<&Recorder::OnNone>(&b)); // same method, other target

    MessageCenter::SendMessage("M");
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"}));

    calls.clear();
    // Removal works on one name at a time: A leaves "M" but still answers "N".
    MessageCenter::RemoveListener("M", MakeCallback<&Recorder::OnNone>(&a));
    MessageCenter::SendMessage("M");
    MessageCenter::SendMessage("N");
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "A"})); // B from "M", A from "N"
}

TEST_F(MessageCenterTest, RemovingWhatWasNeverAddedDoesNothing) {
    Listen("M", a);
    // Three near misses: another target, another method on the same target, and a name nobody
    // registered. None of them may disturb A's entry.
    MessageCenter::RemoveListener("M", MakeCallback<&Recorder::OnNone>(&b));
    MessageCenter::RemoveListener("M", MakeCallback<&Recorder::OnInt>(&a));
    MessageCenter::RemoveListener("never-registered", MakeCallback<&Recorder::OnNone>(&a));
    MessageCenter::SendMessage("never-registered", 3);

    MessageCenter::SendMessage("M");
    EXPECT_EQ(calls, (std::vector<std::string>{"A"}));
}

TEST_F(MessageCenterTest, OnlyListenersOfTheExactTypeRunAndTheOthersAreReported) {
    LogCapture log;
    MessageCenter::AddListener(MessageID::CHANGE_SKIN, MakeCallback<&Recorder::OnInt>(&a));
    MessageCenter::AddListener(MessageID::CHANGE_SKIN, MakeCallback<&Recorder::OnUInt>(&b));
    MessageCenter::AddListener(MessageID::CHANGE_SKIN, MakeCallback<&Recorder::OnTwo>(&c));

    // The argument is unsigned, so only OnUInt runs; there is no conversion to int. OnInt and
    // OnTwo are skipped with one error each, which gives the 2 below.
    MessageCenter::SendMessage(MessageID::CHANGE_SKIN, 7u);
    EXPECT_EQ(calls, (std::vector<std::string>{"B uint 7"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Dump();
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, {"事件发送参数与接收方法不匹配=>MsgName:CHANGE_SKIN,TargetName:",
                                       "Recorder,MethodName:", "Recorder::OnInt"}))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Recorder::OnTwo"})) << log.Dump();

    // Each send reports again; no argument at all matches none of them.
    calls.clear();
    log.Clear();
    MessageCenter::SendMessage(MessageID::CHANGE_SKIN);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error), 3) << log.Dump();
}

TEST_F(MessageCenterTest, FiveArgumentsAndStringLiterals) {
    MessageCenter::AddListener("five", MakeCallback<&Recorder::OnFive>(&a));
    MessageCenter::AddListener(MessageID::UI_TEST_2, MakeCallback<&Recorder::OnText>(&b));

    MessageCenter::SendMessage("five", -1, 2u, 0.5f, std::string("x"), true);
    // The literal reaches a listener that takes a std::string, so text is the one argument here
    // that does not have to be sent in the listener's own type.
    MessageCenter::SendMessage(MessageID::UI_TEST_2, "hello");

    EXPECT_EQ(calls, (std::vector<std::string>{"A five -1,2,0.500000,x,true", "B text hello"}));
}

TEST_F(MessageCenterTest, NestedSendCompletesBeforeTheOuterWalkGoesOn) {
    Recorder inner{"inner"};
    b.alsoSend = "Inner";
    Listen("M", a);
    // B is registered after A and so runs first. Its nested send has to finish before A gets its
    // turn.
    Listen("M", b);
    Listen("Inner", inner);

    MessageCenter::SendMessage("M");

    EXPECT_EQ(calls, (std::vector<std::string>{"B", "inner", "A"}));
}

TEST_F(MessageCenterTest, NestedSendOfTheSameMessageDoesNotRepeatOrSkip) {
    // B resends "M" once: the inner walk runs B (now quiet) and A, then the outer walk runs A.
    struct Once {
        Recorder* r;
        void Fire() {
            calls.push_back("B");
            if (r) {
                // Cleared before the resend, because the inner walk calls this same listener again
                // and would otherwise recurse without end. The pointer serves only as a flag and
                // is never followed.
                r = nullptr;
                MessageCenter::SendMessage("M");
            }
        }
    } once{&b};
    Listen("M", a);
    MessageCenter::AddListener("M", MakeCallback<&Once::Fire>(&once));

    MessageCenter::SendMessage("M");

    // The first B is the outer walk, the second B and first A are the inner one, and the last A is
    // the outer walk going on where it stopped.
    EXPECT_EQ(calls, (std::vector<std::string>{"B", "B", "A", "A"}));
}

// Lists changed by a listener during a send: what runs in that send and in the next one.
struct WalkChangeCase {
    const char* what;
    // A plain function pointer, so the lambdas in the table cannot capture anything and reach the
    // recorders through these parameters.
    void (*arrange)(Recorder& a, Recorder& b, Recorder& c); // A, B, C registered in order
    std::vector<std::string> firstSend;
    std::vector<std::string> secondSend;
};
// GoogleTest finds this by name and prints the case's description instead of its raw bytes.
void PrintTo(const WalkChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class MessageCenterWalkTest : public MessageCenterTest,
                              public ::testing::WithParamInterface<WalkChangeCase> {};

TEST_P(MessageCenterWalkTest, ListenerChangesTheListItIsCalledFrom) {
    const WalkChangeCase& p = GetParam();
    p.arrange(a, b, c);
    Listen("M", a);
    Listen("M", b);
    Listen("M", c);

    MessageCenter::SendMessage("M");
    EXPECT_EQ(calls, p.firstSend) << p.what;

    calls.clear();
    // The second send must show only the list that the first one left behind, so every recorder is
    // turned back into a plain one.
    a.removeOnCall = b.removeOnCall = c.removeOnCall = nullptr;
    a.addOnCall = b.addOnCall = c.addOnCall = nullptr;
    a.clearOnCall = b.clearOnCall = c.clearOnCall = false;
    MessageCenter::SendMessage("M");
    EXPECT_EQ(calls, p.secondSend) << p.what;
}

// At namespace scope because the captureless lambda that uses it could not reach a local.
Recorder extra{"D"}; // added by C in one case

// Each walk goes C, B, A. An entry removed before its turn does not run, while one that has
// already run keeps its record and is missing only from the next send. D is registered during the
// walk and waits for the next send, where it comes first as the newest. When B clears the bus, C
// and B are already recorded, A is lost, and the second send finds nobody.
INSTANTIATE_TEST_SUITE_P(
    Shell, MessageCenterWalkTest,
    ::testing::Values(WalkChangeCase{"B removes itself",
                                     [](Recorder&, Recorder& b, Recorder&) { b.removeOnCall = &b; },
                                     {"C", "B", "A"},
                                     {"C", "A"}},
                      WalkChangeCase{"C removes A, which it has not reached",
                                     [](Recorder& a, Recorder&, Recorder& c) { c.removeOnCall = &a; },
                                     {"C", "B"},
                                     {"C", "B"}},
                      WalkChangeCase{"B removes C, already run",
                                     [](Recorder&, Recorder& b, Recorder& c) { b.removeOnCall = &c; },
                                     {"C", "B", "A"},
                                     {"B", "A"}},
                      WalkChangeCase{"C adds D: not in this send, first in the next",
                                     [](Recorder&, Recorder&, Recorder& c) { c.addOnCall = &extra; },
                                     {"C", "B", "A"},
                                     {"D", "C", "B", "A"}},
                      WalkChangeCase{"B clears the bus",
                                     [](Recorder&, Recorder& b, Recorder&) { b.clearOnCall = true; },
                                     {"C", "B"},
                                     {}}));

TEST_F(MessageCenterTest, ListenerOfADestroyedObjectIsDroppedNotCalled) {
    struct Panel : Object {
        void OnCoin(int v) { calls.push_back("panel " + std::to_string(v)); }
    };
    // Panel derives from Object, and the bus is expected to notice that such a target is gone. The
    // send drops its entry and goes on to the other listener.
    auto* panel = new Panel();
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&Panel::OnCoin>(panel));
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&Recorder::OnInt>(&a));
    delete panel; // never unsubscribed

    MessageCenter::SendMessage(MessageID::UPDATE_COIN, 5);
    EXPECT_EQ(calls, (std::vector<std::string>{"A int 5"}));
}

TEST_F(MessageCenterTest, NewObjectAtADestroyedOnesAddressIsANewListener) {
    struct Panel : Object {
        void OnCoin(int v) { calls.push_back("panel " + std::to_string(v)); }
    };
    // A fixed buffer makes both panels share one address for certain, which the heap would do only
    // by chance.
    alignas(Panel) unsigned char storage[sizeof(Panel)];
    auto* first = new (storage) Panel();
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&Panel::OnCoin>(first));
    first->~Panel(); // destroyed without unsubscribing

    auto* second = new (storage) Panel(); // same address, as allocators like to hand out
    // Address and method match the dead panel's entry, so comparing those alone would take this
    // for a duplicate and ignore it. Exactly one "panel 9" shows that the new panel is registered
    // and the old entry does not run.
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&Panel::OnCoin>(second));
    MessageCenter::SendMessage(MessageID::UPDATE_COIN, 9);
    EXPECT_EQ(calls, (std::vector<std::string>{"panel 9"}));

    calls.clear();
    // Removal has to hit the living panel's entry and not be used up by one left over from the
    // first.
    MessageCenter::RemoveListener(MessageID::UPDATE_COIN, MakeCallback<&Panel::OnCoin>(second));
    MessageCenter::SendMessage(MessageID::UPDATE_COIN, 9);
    EXPECT_TRUE(calls.empty());
    // Objects built with placement new need an explicit destructor call, since the buffer releases
    // only bytes.
    second->~Panel();
}

} // namespace
