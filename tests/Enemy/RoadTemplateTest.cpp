// The shipped road and enemy templates: every segment the balance assets can draw builds,
// stays within its 50-unit stretch of road, asks for steering, and gets harder from Easy to Hard.
#include "Balance/CommonFunction.h"
#include "Enemy/EnemyColor.h"
#include "Enemy/RoleTarget.h"
#include "Enemy/SkillTrigger.h"
#include "Enemy/Zombie.h"
#include "EnemyFixture.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/TextMesh.h"
#include "Squad/GateGroup.h"
#include "Support/LogCapture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {
// Both cases build templates through Spawn and judge the finished objects, not the asset text. The
// first walks each road segment with Count, which fills a Census in the segment's own space, then
// checks the limits per segment and the averages per difficulty. The second steps a frame so the
// tint is drawn before it compares colours. Each opens its LogCapture before the first Spawn, so
// an error logged while building fails the case even when an object comes back.
class RoadTemplateTest : public EnemyFixture {};

// The bounds start inverted so that the first item sets both. A segment without items would keep
// minZ at 1e9 and maxZ at -1e9 and pass both z checks, which is why the column minimum is tested
// as well.
struct Census {
    int columns = 0, blockers = 0, gates = 0, coins = 0, skills = 0;
    float minZ = 1e9f, maxZ = -1e9f, maxAbsX = 0;
    std::vector<float> columnX;
};

// Walks depth first and hands the same root down, so positions are relative to the segment
// wherever it stands. Only an item's pivot is measured, not its width.
void Count(Transform* t, Transform* root, Census& c) {
    GameObject* go = t->gameObject();
    Vector3 local = root->InverseTransformPoint(t->position());
    bool item = false;
    if (go->GetComponent<RoleTarget>()) {
        ++c.columns;
        c.columnX.push_back(local.x);
        item = true;
    } else if (go->tag == "Obstacle" || go->tag == "Cube") {
        ++c.blockers;
        item = true;
    } else if (go->tag == "Money") {
        ++c.coins;
        item = true;
    }
    if (go->GetComponent<GateGroup>()) ++c.gates, item = true;
    if (go->GetComponent<SkillTrigger>()) ++c.skills, item = true;
    if (item) {
        c.minZ = std::min(c.minZ, local.z);
        c.maxZ = std::max(c.maxZ, local.z);
        c.maxAbsX = std::max(c.maxAbsX, std::abs(local.x));
        return; // an item's own children are its parts
    }
    for (int i = 0; i < t->childCount(); ++i)
        Count(t->GetChild(i), root, c);
}
} // namespace

TEST_F(RoadTemplateTest, EverySegmentBuildsWithinItsStretchAndAsksForSteering) {
    LogCapture log;
    GameObject* empty = Spawn("Prefabs/Level/Empty");
    ASSERT_NE(empty, nullptr) << log.Dump();
    Census start;
    Count(empty->transform(), empty->transform(), start);
    EXPECT_EQ(start.columns + start.blockers + start.gates, 0); // the start is a clear run-up

    std::map<std::string, float> hardness;
    for (const char* difficulty : {"Easy", "Medium", "Hard"}) {
        float sum = 0;
        for (int number = 1; number <= 8; ++number) {
            std::string path = std::string("Prefabs/Level/") + difficulty + std::to_string(number);
            GameObject* go = Spawn(path);
            ASSERT_NE(go, nullptr) << path << log.Dump();
            Census c;
            Count(go->transform(), go->transform(), c);
            EXPECT_GE(c.columns, 1) << path;
            EXPECT_GE(c.minZ, 0.0f) << path;
            EXPECT_LE(c.maxZ, 50.0f) << path;
            EXPECT_LE(c.maxAbsX, 5.5f) << path;
            // Something to steer around or toward: columns off the centre line or blockers.
            bool offCentre = false;
            // A column at exactly 1.0 still counts as central: x values 0 and -1.5 pass because of
            // the second.
            for (float x : c.columnX)
                offCentre = offCentre || std::abs(x) > 1.0f;
            EXPECT_TRUE(offCentre || c.blockers > 0) << path;
            // Coins, gates and skill zones add nothing to hardness; 2 columns and 3 blockers add
            // 5.
            sum += static_cast<float>(c.blockers + c.columns);
            Object::Destroy(go);
        }
        hardness[difficulty] = sum / 8;
        Frames(1);
    }
    EXPECT_LT(hardness["Easy"], hardness["Medium"]);
    EXPECT_LT(hardness["Medium"], hardness["Hard"]);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(RoadTemplateTest, ZombieLooksAreTaggedAnimatedAndTinted) {
    LogCapture log;
    // Repeats whatever is drawn from the shared generator on each run. The checks accept any
    // listed colour, so they do not depend on this seed.
    CommonFunction::Random().Seed(5);
    std::vector<Color> tints;
    for (const char* path : {"Prefabs/Enemy/Zombie1", "Prefabs/Enemy/Zombie2"}) {
        GameObject* go = Spawn(path);
        ASSERT_NE(go, nullptr) << path << log.Dump();
        EXPECT_EQ(go->tag, "Enemy");
        auto* z = go->GetComponent<Zombie>();
        ASSERT_NE(z, nullptr);
        ASSERT_NE(z->mAnimator.Get(), nullptr);
        for (const char* state : {"Idle", "Walk", "Dead"})
            EXPECT_TRUE(z->mAnimator->HasState(state)) << path << " " << state;
        ASSERT_NE(z->hpLabel.Get(), nullptr);
        auto* color = go->GetComponent<EnemyColor>();
        ASSERT_NE(color, nullptr);
        Frames(1); // Start draws the tint
        for (const Ref<MeshRenderer>& r : color->Renderers) {
            ASSERT_TRUE(r->propertyBlock().hasColor()) << path;
            bool listed = false;
            for (const Color& c : color->RandomColors)
                listed = listed || c == r->propertyBlock().color();
            EXPECT_TRUE(listed) << path;
            // The tint lives in the property block, so all renderers can go on sharing one
            // material.
            EXPECT_EQ(r->sharedMaterial(), color->Renderers[0]->sharedMaterial());
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}
