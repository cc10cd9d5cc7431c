/*
 * Checks gates that each hold an arithmetic operation and a number: the label text, how a group of
 * two reacts to touches, which enter sound is chosen, and a figure that deactivates when touched.
 * The fixture builds the objects by hand and calls Awake itself once the fields are filled in,
 * then wraps the gates' trigger callbacks to count reports. Touches are direct calls to
 * OnTriggerEnter, and the tests advance time explicitly, so the outcome does not depend on
 * physics.
 */
#include "Squad/Gate.h"
#include "LevelFixture.h"
#include "Platform/Render/TextMesh.h"
#include "Squad/GateGroup.h"
#include "Squad/GateInfo.h"
#include "Squad/GateRole.h"

namespace {

// The types are raw integers cast to the enum, so values with no sign can be tried beside the four
// that have one. For 5, 0 and 42 the sign must come back empty, leaving the bare number: type 42
// with number 1 gives "1".
TEST(GateInfoTest, LabelSignsAndText) {
    struct Case {
        int type;
        int number;
        const char* label;
    } cases[] = {{1, 10, "+10"}, {2, 3, "-3"}, {3, 2, "x2"}, {4, 4, "÷4"},
                 {5, 7, "7"},    {0, 9, "9"},  {42, 1, "1"}};
    for (const Case& c : cases) {
        const auto type = static_cast<ECalculateType>(c.type);
        EXPECT_EQ(std::string(GateInfo::Sign(type)) + std::to_string(c.number), c.label) << c.type;
    }
    GateInfo info;
    info.CalculateType = ECalculateType::Multiplication;
    info.Number = 2;
    EXPECT_EQ(info.ToString(), "CalculateType:Multiplication Number:2");
}

class GateTest : public LevelFixture {
protected:
    // A group of two labelled gates.
    void SetUp() override {
        LevelFixture::SetUp();
        groupObj = GameObject::Create("Group");
        groupObj->transform()->SetLocalPosition({0, 0, 0});
        for (int i = 0; i < 2; ++i) {
            GameObject* g = GameObject::Create("Gate" + std::to_string(i), groupObj->transform());
            GameObject* label = GameObject::Create("Label", g->transform());
            gates[i] = g->AddComponent<Gate>();
            gates[i]->mTextMesh = label->AddComponent<TextMesh>();
            gates[i]->GateInfo.CalculateType = i == 0 ? ECalculateType::Addition : ECalculateType::Sum;
            gates[i]->GateInfo.Number = 5;
            gates[i]->EnterSound = i == 0 ? "gate_a" : "gate_b";
            gates[i]->Awake(); // label from the fields set above, as a template load gives it
        }
        group = groupObj->AddComponent<GateGroup>();
        group->Gates = {gates[0], gates[1]};
        group->Awake(); // gates were set after the group woke
        reported = 0;
        for (Gate* g : gates) {
            // The wrapper keeps a copy of the callback already in place and forwards to it, so
            // counting does not cut the gate off from its group. It is installed after the group's
            // Awake, so that a callback set there ends up behind the counter.
            auto inner = g->OnGateTrigger;
            g->OnGateTrigger = [this, inner](Gate* gate) {
                ++reported;
                if (inner) inner(gate);
            };
        }
    }
    GameObject* groupObj = nullptr;
    Gate* gates[2] = {};
    GateGroup* group = nullptr;
    // Reports from both gates together; a gate that reported twice would push it past 2.
    int reported = 0;
};

TEST_F(GateTest, LabelsComeFromTheOperation) {
    EXPECT_EQ(gates[0]->mTextMesh->text, "+5");
    EXPECT_EQ(gates[1]->mTextMesh->text, "5");
}

TEST_F(GateTest, GroupReactsOnceWhenTheSweeperPassesTwoGates) {
    // Gate 1 is touched first and gate 0 twice, so neither the order in the group nor a repeated
    // touch may matter: three valid entries must give two reports.
    gates[1]->OnTriggerEnter(Toucher("Role"));
    EXPECT_EQ(reported, 0) << "soldiers do not trigger gates";
    gates[1]->OnTriggerEnter(Toucher("CollectableCharacter"));
    gates[0]->OnTriggerEnter(Toucher("CollectableCharacter"));
    gates[0]->OnTriggerEnter(Toucher("CollectableCharacter"));
    EXPECT_EQ(reported, 2) << "each gate reports once";
    EXPECT_TRUE(group->_triggerComplete);
    // The group starts at height 0 and sinks by 1 over two seconds. After 1 s it is near -0.5;
    // after 2.2 s the movement is over, so the end value is compared without the wide tolerance.
    Seconds(1);
    EXPECT_NEAR(groupObj->transform()->localPosition().y, -0.5f, 0.05f) << "sinks linearly";
    Seconds(1.2f);
    EXPECT_FLOAT_EQ(groupObj->transform()->localPosition().y, -1);
}

TEST(GateSoundTest, AGateWithoutItsOwnSoundSoundsGoodOrBadByItsOperation) {
    struct Case {
        ECalculateType type;
        const char* sound;
        const char* expected;
    } cases[] = {
        {ECalculateType::Addition, "", "gate_good"}, {ECalculateType::Multiplication, "", "gate_good"},
        {ECalculateType::Sum, "", "gate_good"},      {ECalculateType::Subtraction, "", "gate_bad"},
        {ECalculateType::Division, "", "gate_bad"},  {ECalculateType::Division, "hit", "hit"},
    };
    // A sound set on the gate wins over the one its operation would give: Division with "hit"
    // yields "hit", not "gate_bad".
    for (const Case& c : cases) {
        Gate gate;
        gate.GateInfo.CalculateType = c.type;
        gate.EnterSound = c.sound;
        EXPECT_EQ(GateGroup::EnterSoundOf(gate), c.expected) << static_cast<int>(c.type) << " " << c.sound;
    }
}

TEST_F(GateTest, GateRoleHidesForSweeperOrPlayerOnly) {
    GameObject* fig = GameObject::Create("Figure");
    auto* role = fig->AddComponent<GateRole>();
    // The touch that must have no effect comes first, because the next one deactivates the figure
    // and would hide a wrong reaction.
    role->OnTriggerEnter(Toucher("Role"));
    EXPECT_TRUE(fig->activeSelf());
    role->OnTriggerEnter(Toucher("Player"));
    EXPECT_FALSE(fig->activeSelf());
}

} // namespace
