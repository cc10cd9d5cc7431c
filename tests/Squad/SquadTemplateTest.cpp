// Every body and gun model the tables name builds without errors and carries what the
// soldier code reaches for; numbers look different and grow with the number.
#include "Config/DefaultModelData.h"
#include "Config/ShopData.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/TextMesh.h"
#include "Squad/HumanoidObj.h"
#include "Squad/RogdollUnit.h"
#include "Squad/RoleCom.h"
#include "Squad/WeaponUnit.h"
#include "SquadFixture.h"
#include "Support/LogCapture.h"

#include <set>

namespace {
class SquadTemplateTest : public SquadFixture {
protected:
    // Gives null when no template loads for the path, so callers check the result before reaching
    // into it.
    static GameObject* Build(const std::string& path) {
        const Template* t = Resources::LoadTemplate(path);
        return t ? Resources::Instantiate(t) : nullptr;
    }
};

// Shop rows may hold an empty name or "0" in a model column; neither is turned into a prefab path.
bool IsModel(const std::string& name) {
    return !name.empty() && name != "0";
}
} // namespace

TEST_F(SquadTemplateTest, EveryModelOfTheTablesBuildsComplete) {
    // Sets, so a model named by several rows is built once.
    std::set<std::string> bodies, guns;
    for (const Config::DefaultModelData* r :
         *ConfigManger::Instance().GetDataList<Config::DefaultModelData>()) {
        // No IsModel filter here: each default row has to name a real body and gun, and a blank
        // would go on to Build like any other name.
        bodies.insert(r->Model_Player);
        guns.insert(r->Model_Gun);
    }
    for (const Config::ShopData* r : *ConfigManger::Instance().GetDataList<Config::ShopData>()) {
        if (IsModel(r->Model_Player)) bodies.insert(r->Model_Player);
        if (IsModel(r->Model_Gun)) guns.insert(r->Model_Gun);
    }
    // Without a lower bound, short or empty tables would let the loops below pass while checking
    // little or nothing.
    ASSERT_GE(bodies.size(), 11u);
    // Capturing starts after the tables are read, so the error count at the end covers the builds
    // alone.
    LogCapture log;
    for (const std::string& name : bodies) {
        SCOPED_TRACE(name);
        GameObject* go = Build("Prefabs/Role/" + name);
        // ASSERT leaves the test at the first model that fails to build, since the lines after it
        // dereference the object.
        ASSERT_NE(go, nullptr) << log.Dump();
        auto* com = go->GetComponent<RoleCom>();
        ASSERT_NE(com, nullptr);
        EXPECT_TRUE(com->mAnimator && com->GunPoint && com->FirePoint && com->TxtBack_Number &&
                    com->TxtFront_Number && com->TxtBackTrn && com->TxtFrontTrn && com->rogdollUnit);
        auto* ragdoll = go->GetComponent<HumanoidObj>();
        ASSERT_NE(ragdoll, nullptr);
        EXPECT_TRUE(ragdoll->midSpine);
        EXPECT_GE(ragdoll->BodyParts.size(), 4u);
    }
    for (const std::string& name : guns) {
        SCOPED_TRACE(name);
        GameObject* go = Build("Prefabs/Gun/" + name);
        ASSERT_NE(go, nullptr) << log.Dump();
        auto* gun = go->GetComponent<WeaponUnit>();
        ASSERT_NE(gun, nullptr);
        EXPECT_NE(gun->bulletobj, nullptr);
        EXPECT_FALSE(gun->mSound.empty());
    }
    // These two paths are fixed rather than taken from the tables, so they are built by hand while
    // the log is still captured.
    EXPECT_NE(Build("Prefabs/Role/Player"), nullptr);
    EXPECT_NE(Build("Prefabs/Effect/Merge"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(SquadTemplateTest, DefaultBodiesDifferInColourAndGrowWithTheNumber) {
    std::set<uint32_t> colours;
    // Starting at 0 also requires the first body to have a positive scale.
    float lastScale = 0;
    for (int n = 2; n <= 2048; n *= 2) {
        SCOPED_TRACE(n);
        GameObject* go = Build("Prefabs/Role/Role_" + std::to_string(n));
        ASSERT_NE(go, nullptr);
        Transform* shirt = go->transform()->Find("Spine/Mesh");
        ASSERT_NE(shirt, nullptr);
        const Color c = shirt->gameObject()->GetComponent<MeshRenderer>()->color;
        // Packs the channels into one integer the set can compare, 8 bits each: (1, 0.5, 0) gives
        // 255, 127, 0, or 0xFF7F00.
        colours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 |
                       static_cast<uint32_t>(c.b * 255));
        EXPECT_GT(go->transform()->localScale().x, lastScale);
        lastScale = go->transform()->localScale().x;
    }
    // Doubling from 2 to 2048 makes 11 bodies, so two sharing a colour would leave the set
    // smaller.
    EXPECT_EQ(colours.size(), 11u);
}
