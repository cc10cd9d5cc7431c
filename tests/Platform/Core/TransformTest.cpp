/*
 * Checks object hierarchies through real GameObjects built on an engine fixture. Each test wires
 * parents and children, sets some local or world values, then reads the derived ones back: poses
 * composed through the parents, paths, sibling order and component searches. The expected numbers
 * are worked out by hand from the parent chain, so changing one early setter shifts the later
 * expectations in that test. Reads are placed between writes on purpose, because a value computed
 * once must not survive a change further up.
 */
#include "Support/EngineFixture.h"
#include "Support/LogCapture.h"

#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"

namespace {
// Compares component by component with a small tolerance, since rotations built from sines and
// cosines leave rounding errors that exact equality would reject.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
using TransformTest = EngineFixture;
} // namespace

TEST_F(TransformTest, WorldPoseFollowsParentsAndStaysFreshAfterChanges) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", root->transform());
    auto* grand = GameObject::Create("Grand", child->transform());
    root->transform()->SetLocalPosition({10, 0, 0});
    root->transform()->SetLocalRotation(Quaternion::Euler(0, 90, 0));
    child->transform()->SetLocalPosition({0, 0, 1}); // forward of the root is +X now
    child->transform()->SetLocalScale({2, 2, 2});
    grand->transform()->SetLocalPosition({0, 1, 0});
    ExpectNear(child->transform()->position(), {11, 0, 0});
    // The root's turn leaves +Y alone and the child's scale doubles the local offset: y = 0 + 2 *
    // 1 = 2, while x stays at the child's 11.
    ExpectNear(grand->transform()->position(), {11, 2, 0});
    root->transform()->SetLocalPosition({0, 5, 0}); // cached values must refresh
    // Only the root moved, two levels up: x = 0 + 1 from the child's turned offset, y = 5 + 2 from
    // the scaled one.
    ExpectNear(grand->transform()->position(), {1, 7, 0});
    // A world position has to be converted back through a turned and scaled parent chain before it
    // reads back the same.
    grand->transform()->SetPosition({3, 3, 3});
    ExpectNear(grand->transform()->position(), {3, 3, 3});
}

TEST_F(TransformTest, SetParentKeepsWorldPoseOrLocalValues) {
    auto* a = GameObject::Create("A");
    a->transform()->SetPosition({5, 0, 0});
    auto* b = GameObject::Create("B");
    b->transform()->SetPosition({1, 1, 1});
    b->transform()->SetParent(a->transform(), true);
    ExpectNear(b->transform()->position(), {1, 1, 1});
    // Keeping the world pose rewrites the local one: 1 - 5 = -4 on x.
    ExpectNear(b->transform()->localPosition(), {-4, 1, 1});
    auto* c = GameObject::Create("C");
    c->transform()->SetLocalPosition({1, 0, 0});
    c->transform()->SetParent(a->transform(), false);
    // Here the local value is kept instead, so the world x becomes 5 + 1 = 6.
    ExpectNear(c->transform()->position(), {6, 0, 0});
    // No cycles.
    LogCapture log;
    // c already sits under a, so this call must be refused, leaving a as a root and logging an
    // error.
    a->transform()->SetParent(c->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_TRUE(log.HasError("descendant"));
}

TEST_F(TransformTest, FindBySiblingPathsAndSceneRoot) {
    auto* ui = GameObject::Create("UIRoot");
    auto* bg = GameObject::Create("BG", ui->transform());
    auto* content = GameObject::Create("Content", bg->transform());
    auto* other = GameObject::Create("Other", ui->transform());
    EXPECT_EQ(ui->transform()->Find("BG/Content"), content->transform());
    EXPECT_EQ(ui->transform()->Find("BG/Missing"), nullptr);
    EXPECT_EQ(GameObject::Find("/UIRoot/BG/Content"), content);
    EXPECT_EQ(GameObject::Find("Content"), content);
    bg->SetActive(false);
    EXPECT_EQ(ui->transform()->Find("BG/Content"), content->transform()); // inactive children are found
    EXPECT_EQ(GameObject::Find("Content"), nullptr);                      // name search wants active
    EXPECT_EQ(other->transform()->GetSiblingIndex(), 1);
    other->transform()->SetAsFirstSibling();
    EXPECT_EQ(ui->transform()->GetChild(0), other->transform());
    EXPECT_EQ(bg->transform()->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, GetComponentsInChildrenHonoursInactive) {
    struct Tag : Component {};
    auto* root = GameObject::Create("R");
    root->AddComponent<Tag>();
    auto* off = GameObject::Create("Off", root->transform());
    off->AddComponent<Tag>();
    off->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 2u);
    // The search starts at the object itself and finds its own component even though that object
    // is inactive.
    EXPECT_EQ(off->GetComponentInParent<Tag>(), off->GetComponent<Tag>());
}
