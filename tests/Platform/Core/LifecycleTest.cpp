/*
 * Checks which callbacks a component gets, and in what order, as its object is created, switched
 * off, reparented, messaged or destroyed. Recorder components append to one shared list through
 * g_calls, and the fixture points that at its own vector for the length of a test. Tests change
 * objects, step the engine and compare what Take returns; since Take empties the list, an
 * expectation covers just the time since the previous Take. Some callbacks come inside the call
 * that causes them, such as OnEnable, while Start and OnDestroy wait for a frame, so moving a Step
 * or a Take changes the expected lists.
 */
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"

#include <string>
#include <vector>

namespace {
// Points at the running fixture's vector and owns nothing. It is null outside a test, which Note
// checks before writing.
std::vector<std::string>* g_calls = nullptr;

// Records every callback as "name:Callback".
class Recorder : public Component {
public:
    explicit Recorder(std::string label = "r") : id(std::move(label)) {}
    std::string id;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* what) {
        if (g_calls) g_calls->push_back(id + ":" + what);
    }
};

class Quiet : public Component {}; // overrides nothing

class LifecycleTest : public EngineFixture {
protected:
    // The engine is set up first, with g_calls still null, so callbacks from the base setup would
    // not land in a test's list.
    void SetUp() override {
        EngineFixture::SetUp();
        g_calls = &calls;
    }
    // The base goes first because callbacks made while it tears down still need a valid list. The
    // pointer is cleared afterwards, before the fixture and its vector are destroyed.
    void TearDown() override {
        EngineFixture::TearDown();
        g_calls = nullptr;
    }
    // Returns the calls so far and leaves an empty list, so a bare Take() also serves to throw
    // away the setup noise.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
};
using V = std::vector<std::string>;
} // namespace

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(Take(), (V{"r:Awake", "r:OnEnable"}));
    // 1/50 s frames: exactly one fixed step each.
    engine->Frame(0.02f);
    EXPECT_EQ(Take(), (V{"r:Start", "r:Update", "r:LateUpdate"})); // not started yet at the fixed step
    engine->Frame(0.02f);
    EXPECT_EQ(Take(), (V{"r:FixedUpdate", "r:Update", "r:LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesOnFirstActivation) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    // A whole frame passes while the object is off, to show that Awake is held back until
    // activation and not just until the next frame.
    Step();
    EXPECT_TRUE(Take().empty());
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"r:Awake", "r:OnEnable"}));
    // Off and on again must not repeat Awake. No frame has run since activation, so Start is not
    // in the list either, and disabling the component before the next Step keeps it out there too.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(Take(), (V{"r:OnDisable", "r:OnEnable"}));
    r->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), (V{"r:OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren) {
    auto* parent = GameObject::Create("P");
    auto* child = GameObject::Create("C", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Step();
    Take();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    // The child's own flag stays true; it is inactive just because of its parent. That is why
    // moving it out from under the parent is enough to enable it again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(r->isActiveAndEnabled());
    Step();
    EXPECT_EQ(Take(), (V{"r:OnDisable"}));
    // Reparenting under an active root re-enables.
    child->transform()->SetParent(nullptr);
    EXPECT_EQ(Take(), (V{"r:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredButStopsCallbacksAndEmptiesHandles) {
    auto* go = GameObject::Create("A");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    Ref<GameObject> goRef(go);
    Step();
    Take();
    // Destroy takes effect in two stages. At once, handles read as empty, Find no longer sees the
    // object and OnDisable runs; OnDestroy and the drop in objectCount are checked after the next
    // Step.
    Object::Destroy(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(goRef);
    EXPECT_EQ(Take(), (V{"r:OnDisable"}));
    EXPECT_EQ(GameObject::Find("A"), nullptr);
    Step();
    EXPECT_EQ(Take(), (V{"r:OnDestroy"}));
    EXPECT_EQ(engine->objectCount(), 0);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoOnDestroy) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Object::Destroy(go);
    Step();
    EXPECT_TRUE(Take().empty());
}

namespace {
// Destroys another object and creates a new one from inside Update.
class Mutator : public Component {
public:
    // Filled in by the test after both objects exist, since the victim is created after the object
    // that holds this component.
    Ref<GameObject> victim;
    int updates = 0;
    void Update() override {
        ++updates;
        // Acts in the first update alone; later frames would otherwise add more objects and spoil
        // the expected list.
        if (updates == 1) {
            Object::Destroy(victim.Get());
            auto* fresh = GameObject::Create("Fresh");
            fresh->AddComponent<Recorder>("fresh");
        }
    }
};
} // namespace

TEST_F(LifecycleTest, ChangesDuringUpdateAreSafeAndJoinNextFrame) {
    auto* a = GameObject::Create("A");
    auto* m = a->AddComponent<Mutator>();
    auto* b = GameObject::Create("B");
    b->AddComponent<Recorder>("b");
    m->victim = b;
    // Both components start before updates begin, so b:Start is recorded. Then the mutator's
    // Update destroys b, giving b:OnDisable, and creates Fresh, which awakes on the spot.
    // b:OnDestroy comes last, after the walk, and there is no b:Update.
    Step();
    V first = Take();
    // b was destroyed before its Update; the new object awoke but does not update this frame.
    EXPECT_EQ(first, (V{"b:Awake", "b:OnEnable", "b:Start", "b:OnDisable", "fresh:Awake", "fresh:OnEnable",
                        "b:OnDestroy"}));
    Step();
    EXPECT_EQ(Take(), (V{"fresh:Start", "fresh:Update", "fresh:LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsWithoutUpdateLeaveTheFrameLists) {
    // Sizes are compared as differences, so entries that were in the lists before this test do not
    // matter.
    const Engine::FrameListSizes before = engine->frameListSizes();
    for (int i = 0; i < 5; ++i)
        GameObject::Create("Q")->AddComponent<Quiet>();
    GameObject::Create("R")->AddComponent<Recorder>("r"); // overrides all three
    // A 1/60 s frame is shorter than the 1/50 s fixed step, so a single frame might pass without a
    // FixedUpdate. Three frames cover 0.05 s, which gives the fixed list a chance to drop the
    // quiet components too.
    Step(3);
    const Engine::FrameListSizes after = engine->frameListSizes();
    // Only the recorder stays in each list; the quiet ones left after their first base call.
    EXPECT_EQ(after.update, before.update + 1);
    EXPECT_EQ(after.fixed, before.fixed + 1);
    EXPECT_EQ(after.late, before.late + 1);
    Take();
    Step();
    V v = Take();
    EXPECT_NE(std::find(v.begin(), v.end(), "r:Update"), v.end()) << "the recorder still runs";
}

TEST_F(LifecycleTest, DestroyingParentAndChildInOneFrameIsSafe) {
    auto* p = GameObject::Create("P");
    auto* c = GameObject::Create("C", p->transform());
    auto* gc = GameObject::Create("GC", c->transform());
    gc->AddComponent<Recorder>("gc");
    auto* extra = c->AddComponent<Recorder>("c");
    Step();
    Take();
    // The three requests overlap: gc and the extra component both lie under p, which is destroyed
    // as well. Each must still get exactly one OnDestroy, and the count must fall to zero.
    Object::Destroy(gc);
    Object::Destroy(extra);
    Object::Destroy(p);
    Step();
    V v = Take();
    EXPECT_EQ(std::count(v.begin(), v.end(), "gc:OnDestroy"), 1);
    EXPECT_EQ(std::count(v.begin(), v.end(), "c:OnDestroy"), 1);
    EXPECT_EQ(engine->objectCount(), 0);
}

TEST_F(LifecycleTest, SceneReplacementKeepsPersistentObjects) {
    auto* keep = GameObject::Create("Main");
    Object::DontDestroyOnLoad(keep);
    GameObject::Create("LevelThing");
    engine->ReplaceActiveScene("Game");
    Step();
    EXPECT_NE(GameObject::Find("/Main"), nullptr);
    EXPECT_EQ(GameObject::Find("LevelThing"), nullptr);
    EXPECT_EQ(engine->activeScene().name, "Game");
    // Just the persistent object is left, so the old scene's object is really gone and not merely
    // hidden from Find.
    EXPECT_EQ(engine->objectCount(), 1);
}

namespace {
class Receiver : public Component {
public:
    std::string got;
    // The return value says whether the method was recognised. When no component takes the
    // message, SendMessage returns false and logs an error naming both the method and the object.
    bool OnMessage(std::string_view method, std::string_view text) override {
        if (method != "OnVideoSuccess") return false;
        got = std::string(text);
        return true;
    }
};
} // namespace

TEST_F(LifecycleTest, SendMessageReachesRegisteredMethodsOnly) {
    auto* go = GameObject::Create("InlandSdk");
    auto* r = go->AddComponent<Receiver>();
    EXPECT_TRUE(go->SendMessage("OnVideoSuccess", "AD_Test"));
    EXPECT_EQ(r->got, "AD_Test");
    LogCapture log;
    EXPECT_FALSE(go->SendMessage("NoSuchMethod", "x"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"NoSuchMethod", "InlandSdk"}));
}

// Taken off between frames (as a pool does from a physics callback) and put back before the
// next walk: each runs once a frame, the re-enabled one after those that stayed, and a
// destroyed one leaves no entry behind.
TEST_F(LifecycleTest, OffAndOnBetweenFramesRunsOnceInEnableOrder) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c"}) {
        objects.push_back(GameObject::Create(name));
        objects.back()->AddComponent<Recorder>(name);
    }
    Step();
    Take();
    // Activation adds other callbacks to the list, so they are filtered out. The colon in the
    // suffix matters: without it FixedUpdate and LateUpdate would match as well.
    auto updates = [&] {
        V out;
        for (const std::string& s : Take())
            if (s.ends_with(":Update")) out.push_back(s);
        return out;
    };
    objects[0]->SetActive(false);
    objects[1]->SetActive(false);
    objects[0]->SetActive(true);
    // Destroyed while still enabled and between walks, so its list entry has to go without an
    // update running on it.
    Object::Destroy(objects[2]);
    Step();
    EXPECT_EQ(updates(), (V{"a:Update"}));
    objects[1]->SetActive(true);
    // b was enabled before this loop, and a's last activation comes after it, so b must now run
    // first. If every cycle left an entry behind, a:Update would show up many times.
    for (int i = 0; i < 200; ++i) { // many off/on cycles while no walk runs
        objects[0]->SetActive(false);
        objects[0]->SetActive(true);
    }
    Step();
    EXPECT_EQ(updates(), (V{"b:Update", "a:Update"}));
}
