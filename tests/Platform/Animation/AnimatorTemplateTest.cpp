// An Animator read from a template: a floating number that rises, fades through a property
// hook and calls its stop method when the clip ends.
#include "Platform/Animation/AnimationTypes.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Support/LogCapture.h"
#include "Support/ResourceRootFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Registers the animation types before a test loads a template, because the template names the
// Animator by a type string that has to resolve to a component.
class FloatingNumberTemplate : public ResourceRootFixture {
protected:
    void SetUp() override {
        ResourceRootFixture::SetUp();
        RegisterAnimationTypes();
    }
};

// Receives the clip's end event. It answers true for "Stop" alone, so other messages count as not
// handled, and it deactivates its own object while the animator is still sending the event.
class StopOnEnd : public Component {
public:
    bool OnMessage(std::string_view method, std::string_view) override {
        if (method != "Stop") return false;
        ++stops;
        gameObject()->SetActive(false);
        return true;
    }
    // Static because the component is created by the template and the test holds no pointer to it.
    // The value outlives a test, so it has to be reset before use.
    static inline int stops = 0;
};
} // namespace

TEST_F(FloatingNumberTemplate, RisesFadesAndStops) {
    float alpha = 1;
    Animator::RegisterProperty("test.alpha", [&](GameObject*, float v) { alpha = v; });
    // The name must match the "type" string in the template below, and the registration must come
    // before the template is instantiated.
    TypeRegistry::Component<StopOnEnd>("StopOnEnd");
    StopOnEnd::stops = 0;
    Write("Prefabs/FloatNum", R"({
        "name": "FloatNum",
        "components": [
            {"type": "StopOnEnd"},
            {"type": "Animator", "defaultState": "Float", "states": [
                {"name": "Float", "clip": {"length": 1, "tracks": [
                    {"path": "Text", "property": "LocalPositionY",
                     "curve": {"keys": [{"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
                                        {"time": 1, "value": 2, "inTangent": 2, "outTangent": 2}]}},
                    {"path": "Text", "property": "Custom", "custom": "test.alpha",
                     "curve": {"keys": [{"time": 0.5, "value": 1, "inTangent": -2, "outTangent": -2},
                                        {"time": 1, "value": 0, "inTangent": -2, "outTangent": -2}]}}],
                 "events": [{"time": 1, "function": "Stop"}]}}],
             "transitions": [{"from": "", "to": "Float", "parameter": "Again"}]}],
        "children": [{"name": "Text"}]})");
    LogCapture log;
    GameObject* go = Resources::Instantiate(Resources::LoadTemplate("Prefabs/FloatNum"));
    ASSERT_NE(go, nullptr) << log.Dump();
    Transform* text = go->transform()->Find("Text");
    // Six frames of 1/8 s make exactly 0.75 s. The height follows a straight line of slope 2,
    // giving 1.5; the fade runs from 1 at 0.5 s to 0 at 1 s and is halfway, at 0.5.
    Step(6, 0.125f);
    EXPECT_FLOAT_EQ(text->localPosition().y, 1.5f);
    EXPECT_FLOAT_EQ(alpha, 0.5f);
    // Two more frames reach 1 s, where the event fires. The last fade value of 0 must have been
    // written even though the event deactivates the object in that same frame.
    Step(2, 0.125f);
    EXPECT_EQ(StopOnEnd::stops, 1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FLOAT_EQ(alpha, 0);
    // This has to precede the broken template, whose error goes into the same capture.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();

    // A bad field in the controller is an error naming the file, and nothing is built.
    Write("Prefabs/Broken", R"({"name": "Broken", "components": [
        {"type": "Animator", "states": [{"name": "A", "clip": {"loop": "yes"}}]}]})");
    // "loop" holds a string where a boolean is expected. Instantiating must give null instead of
    // an object with a half-read animator, and the log must name both the file and the field.
    EXPECT_EQ(Resources::Instantiate(Resources::LoadTemplate("Prefabs/Broken")), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Prefabs/Broken", "loop"})) << log.Dump();
}
