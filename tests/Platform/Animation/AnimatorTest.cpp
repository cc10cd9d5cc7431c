// Animator: trigger transitions, Play, exit times, clip poses on children, events that fire
// once per pass, and bad controller data.
#include "Platform/Animation/Animator.h"
#include "Platform/Animation/AnimatorSystem.h"
#include "Platform/Core/Transform.h"
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Records the messages animation events send.
class Recorder : public Component {
public:
    Recorder() { SkipFrameCallbacks(); }
    // Stores the method alone, or "method:text" when the event carries a text, so "OnFire" with
    // "left" becomes "OnFire:left". The entry is stored before onCall runs, so it is in the list
    // even when the callback switches state or deactivates the object. Each message is reported as
    // handled.
    bool OnMessage(std::string_view method, std::string_view text) override {
        calls.push_back(std::string(method) + (text.empty() ? "" : ":" + std::string(text)));
        if (onCall) onCall(method);
        return true;
    }
    std::vector<std::string> calls;
    // Optional; lets a test act from inside an event, while the animator is still in the middle of
    // its frame.
    std::function<void(std::string_view)> onCall;
};

// Stands in for a text label's colour, driven through a property hook.
class Fade : public Component {
public:
    Fade() { SkipFrameCallbacks(); }
    float alpha = 1;
};

// Builds a state from the clip data the tests vary and leaves the other fields at their defaults.
// Length and event times are in seconds.
AnimatorState State(std::string name, float length, bool loop, std::vector<AnimationTrack> tracks = {},
                    std::vector<AnimationEvent> events = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip.length = length;
    s.clip.loop = loop;
    s.clip.tracks = std::move(tracks);
    s.clip.events = std::move(events);
    return s;
}

// Builds a transition whose condition is a trigger; tests that need another kind of condition
// change the mode afterwards. An empty `from` makes it available from whichever state is current.
AnimatorTransition OnTrigger(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    t.parameter = std::move(trigger);
    return t;
}

// The path is relative to the animator's object, and an empty one means that object itself.
// `custom` names a property hook and matters for AnimatedProperty::Custom; it comes last here so
// that ordinary tracks can leave it out.
AnimationTrack Track(std::string path, AnimatedProperty property, AnimationCurve curve,
                     std::string custom = {}) {
    return AnimationTrack{std::move(path), property, std::move(custom), std::move(curve)};
}

class AnimatorTest : public EngineFixture {
protected:
    // The recorder sits on the same object as the animator, which is where the events are
    // delivered. The animator starts with no states, so each test fills them in before its first
    // frame or Play.
    void SetUp() override {
        EngineFixture::SetUp();
        go = GameObject::Create("Soldier");
        recorder = go->AddComponent<Recorder>();
        animator = go->AddComponent<Animator>();
    }
    // Frames of 1/8 s add up exactly.
    void Frames(int n, float dt = 0.125f) { Step(n, dt); }

    GameObject* go = nullptr;
    Recorder* recorder = nullptr;
    Animator* animator = nullptr;
};
} // namespace

TEST_F(AnimatorTest, TriggersTakeTransitionsAndStaySetUntilUsed) {
    animator->states = {State("Idle", 1, true), State("Run", 1, true), State("Die", 1, false)};
    animator->transitions = {OnTrigger("", "Run", "Run"), OnTrigger("", "Idle", "Idle"),
                             OnTrigger("Run", "Die", "Die")};
    // No default state is named, so the first one in the list becomes current.
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetTrigger("Die"); // no transition from Idle: the trigger waits
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetTrigger("Run");
    // Both triggers are now set, yet one frame takes a single transition: Idle to Run here, then
    // Run to Die in the next. "Die" must survive the step in between.
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Run");
    Frames(1); // the waiting trigger now has a transition
    EXPECT_EQ(animator->currentState(), "Die");

    animator->SetTrigger("Run");
    // The transition to Run is open from any state, so without the reset the animator would leave
    // Die in the next frame.
    animator->ResetTrigger("Run");
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Die");

    LogCapture log;
    // No transition uses this name. The warning must say which object and which parameter, as a
    // misspelt trigger would otherwise go unnoticed.
    animator->SetTrigger("Jump");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, {"Soldier", "Jump"}));
}

TEST_F(AnimatorTest, PlayExitTimesAndConditions) {
    AnimatorTransition back;
    back.from = "Win";
    back.to = "Idle";
    back.parameter = "";
    back.hasExitTime = true;
    // Measured in clip lengths, not seconds: 1 is the end of the clip, which for the half-second
    // "Win" means 0.5 s. Having an exit time is also what makes the empty parameter acceptable.
    back.exitTime = 1;
    AnimatorTransition fast = OnTrigger("Idle", "Run", "speed");
    fast.mode = AnimatorConditionMode::Greater;
    // The comparison is against 0.5, so a speed of 0.4 keeps Idle and 0.9 leads to Run.
    fast.threshold = 0.5f;
    animator->states = {State("Idle", 1, true), State("Win", 0.5f, false), State("Run", 1, true)};
    animator->transitions = {back, fast};

    // Play takes effect at once, without waiting for a frame, and here it is called before the
    // animator has run at all.
    animator->Play("Win");
    EXPECT_EQ(animator->currentState(), "Win");
    // 4 * 0.125 s is exactly the clip's 0.5 s. The exit time reached in this frame is acted on in
    // the following one, so the state is still "Win".
    Frames(4); // reaches the end of the half-second clip
    EXPECT_EQ(animator->currentState(), "Win");
    Frames(1); // exit time reached: back to idle
    EXPECT_EQ(animator->currentState(), "Idle");

    animator->SetFloat("speed", 0.4f);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->SetFloat("speed", 0.9f);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Run");

    LogCapture log;
    // An unknown state is an error, but the animator must stay in the state it was in.
    animator->Play("Fly");
    EXPECT_TRUE(log.HasError("Fly"));
    EXPECT_EQ(animator->currentState(), "Run");
}

TEST_F(AnimatorTest, EventsFireOncePerPassEvenWhenAFrameStepsOverThem) {
    animator->states = {
        State("Shoot", 1, false, {}, {{0, "OnStart", ""}, {0.2f, "OnFire", "left"}, {1, "OnEnd", ""}}),
        State("Loop", 0.1f, true, {}, {{0.05f, "OnTick", ""}})};
    // An event at time 0 belongs to the first frame, so this step from 0 to 0.3 s has to send both
    // "OnStart" and the event at 0.2 s, in time order.
    Frames(1, 0.3f); // one big frame over the 0.2 s event
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnStart", "OnFire:left"}));
    Frames(8, 0.25f); // far past the end: the end event fires once, the clip holds
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"OnStart", "OnFire:left", "OnEnd"}));

    recorder->calls.clear();
    animator->Play("Loop");
    // The ticks fall at 0.05, 0.15 and 0.25 s, one in each pass. normalizedTime keeps counting
    // whole passes instead of wrapping, hence 0.3 / 0.1 = 3.
    Frames(1, 0.3f); // three passes of the 0.1 s loop in one frame
    EXPECT_EQ(recorder->calls.size(), 3u);
    EXPECT_NEAR(animator->normalizedTime(), 3, 1e-3f);
}

TEST_F(AnimatorTest, EventThatSwitchesStateStopsTheOldPass) {
    animator->states = {State("A", 1, false, {}, {{0.1f, "First", ""}, {0.2f, "Second", ""}}),
                        State("B", 1, true)};
    // The frame of 0.3 s covers both events of "A". Once the first one has switched to "B", the
    // second belongs to a state that was left and must not be sent, although its time was passed
    // too.
    recorder->onCall = [&](std::string_view m) {
        if (m == "First") animator->Play("B");
    };
    Frames(1, 0.3f);
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"First"}));
    EXPECT_EQ(animator->currentState(), "B");
}

TEST_F(AnimatorTest, ClipDrivesChildPositionRotationAndScale) {
    Transform* arm =
        GameObject::Create("Arm", GameObject::Create("Body", go->transform())->transform())->transform();
    // Values other than zero on x and z make it visible if a track for y overwrites the whole
    // position.
    arm->SetLocalPosition({3, 0, 7});
    animator->states = {
        State("Wave", 1, false,
              {Track("Body/Arm", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 1, 2)),
               Track("Body/Arm", AnimatedProperty::LocalEulerZ, AnimationCurve::Linear(0, 0, 1, 90)),
               Track("", AnimatedProperty::LocalScaleX, AnimationCurve::Linear(0, 1, 1, 3))})};
    animator->speed = 2;
    // 2 * 0.125 s * 2 is 0.5 s of clip time, the middle of each line: y = 1, the angle is 45 and
    // the scale is 1 + 2 * 0.5 = 2.
    Frames(2); // 0.25 s at double speed
    EXPECT_FLOAT_EQ(arm->localPosition().y, 1);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 3); // other axes untouched
    EXPECT_NEAR(arm->localEulerAngles().z, 45, 1e-3f);
    EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
    Frames(8);
    EXPECT_FLOAT_EQ(arm->localPosition().y, 2);
    EXPECT_NEAR(arm->localEulerAngles().z, 90, 1e-3f);

    // If the disabled animator still ran, Play and two frames would put y back to 1; it must
    // remain at the held 2.
    animator->SetEnabled(false); // a disabled animator leaves the pose alone
    animator->Play("Wave");
    Frames(2);
    EXPECT_FLOAT_EQ(arm->localPosition().y, 2);
}

TEST_F(AnimatorTest, HeldPoseIsPutBackAfterGameCodeMovesItAndOtherwiseLeftAlone) {
    Transform* arm = GameObject::Create("Arm", go->transform())->transform();
    arm->SetLocalEulerAngles({0, 0, 10});
    animator->states = {
        State("Raise", 0.5f, false,
              {Track("Arm", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 0.5f, 1)),
               Track("Arm", AnimatedProperty::LocalEulerX, AnimationCurve::Linear(0, 0, 0.5f, 30))})};
    // 0.25 s is half of the clip, so x has reached 15 degrees of its 30.
    Frames(2);
    EXPECT_NEAR(arm->localEulerAngles().x, 15, 1e-3f);
    EXPECT_NEAR(arm->localEulerAngles().z, 10, 1e-3f); // the axis no track drives is kept
    Frames(3);                                         // past the end: the clip holds its last pose
    Quaternion held = arm->localRotation();
    EXPECT_NEAR(arm->localEulerAngles().x, 30, 1e-3f);
    EXPECT_NEAR(arm->localEulerAngles().z, 10, 1e-3f);

    // The version changes when the transform is moved. Writing the same held pose again each frame
    // would raise it and make the object look moved, so the animator has to leave an unchanged
    // pose alone.
    uint32_t version = arm->version();
    Frames(3);
    EXPECT_EQ(arm->version(), version); // nothing changed, so nothing is marked moved

    arm->SetLocalPosition({2, 5, 0});
    arm->SetLocalRotation(Quaternion::identity());
    Frames(1);
    // The track drives y alone, so y returns to 1 while the x and z set by game code stay.
    // Rotation is put back as a whole: the 10 degrees on z return although no track drives them
    // and the identity rotation had cleared them.
    EXPECT_EQ(arm->localPosition(), (Vector3{2, 1, 0}));
    EXPECT_EQ(arm->localRotation(), held);
}

TEST_F(AnimatorTest, ParametersSetWhileNothingCanFireAreStillSeen) {
    AnimatorTransition onBool = OnTrigger("Run", "Idle", "tired");
    onBool.mode = AnimatorConditionMode::If;
    animator->states = {State("Idle", 1, true, {}, {{0.5f, "Ping", ""}}), State("Run", 1, true)};
    animator->transitions = {OnTrigger("Idle", "Run", "Go"), onBool};
    bool pinged = false;
    recorder->onCall = [&](std::string_view m) {
        // Idle loops and would send "Ping" again in a later pass; the flag keeps the trigger to a
        // single use.
        if (m == "Ping" && !pinged) {
            pinged = true;
            animator->SetTrigger("Go"); // set from inside the clip's own event
        }
    };
    Frames(4); // the event fires on the fourth frame
    EXPECT_TRUE(pinged);
    // The trigger was set by an event, after this frame's chance to change state, so the
    // transition is taken one frame later. It must not be lost in between.
    EXPECT_EQ(animator->currentState(), "Idle");
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Run");

    // Nothing can fire during these frames. A parameter changed after such a quiet stretch must
    // still be noticed in the very next frame.
    Frames(5);
    animator->SetBool("tired", true);
    Frames(1);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, FloatingNumberRisesFadesAndStopsAtTheEnd) {
    // The hook is handed the object at the track's path, "Text", not the one carrying the
    // animator, so it looks up the component there.
    Animator::RegisterProperty("alpha", [](GameObject* target, float v) {
        if (Fade* f = target->GetComponent<Fade>()) f->alpha = v;
    });
    GameObject* text = GameObject::Create("Text", go->transform());
    Fade* fade = text->AddComponent<Fade>();
    animator->states = {
        State("Float", 1, false,
              {Track("Text", AnimatedProperty::LocalPositionY, AnimationCurve::EaseInOut(0, 0, 1, 1.5f)),
               Track("Text", AnimatedProperty::Custom, AnimationCurve::Linear(0.5f, 1, 1, 0), "alpha")},
              {{1, "OnFloatEnd", ""}})};
    int stops = 0;
    recorder->onCall = [&](std::string_view m) {
        if (m == "OnFloatEnd") {
            ++stops;
            go->SetActive(false); // the label hides itself and goes back to its pool
        }
    };
    // At 0.5 s the symmetric ease is exactly halfway, 1.5 / 2 = 0.75. The fade's first key lies at
    // this very time, and until then the curve holds that key's value of 1.
    Frames(4);
    EXPECT_FLOAT_EQ(text->transform()->localPosition().y, 0.75f);
    EXPECT_FLOAT_EQ(fade->alpha, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(fade->alpha, 0.5f);
    Frames(2);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(go->activeSelf());
    // The object is inactive now, so further frames must not send the end event again.
    Frames(4);
    EXPECT_EQ(stops, 1);
}

TEST_F(AnimatorTest, BadControllerDataIsLoggedAndSkipped) {
    LogCapture log;
    // Each item has one fault: a path to no child, a hook nobody registered, a transition to an
    // unknown state, one with neither a condition nor an exit time, and an unknown default state.
    // Each is reported and passed over, and the animator falls back to its first state.
    animator->states = {State("Idle", 1, true,
                              {Track("Missing/Child", AnimatedProperty::LocalPositionX, {}),
                               Track("", AnimatedProperty::Custom, {}, "nohook")})};
    animator->transitions = {OnTrigger("", "Nowhere", "Go"), OnTrigger("Idle", "Idle", "")};
    animator->defaultState = "Sleep";
    Frames(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Soldier", "Missing/Child"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"nohook"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Nowhere"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"no condition"}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Sleep"}));
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheWalk) {
    animator->states = {State("Idle", 1, true, {}, {{0, "Tick", ""}})};
    Frames(1);
    // The animator has already run a frame, so the system knows it. The frames that follow must
    // not reach the destroyed component, and the count has to drop to 0.
    Object::Destroy(go);
    Frames(3);
    EXPECT_EQ(engine->System<AnimatorSystem>().count(), 0);
}
