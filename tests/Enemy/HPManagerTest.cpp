// Floating damage numbers: placed over the hit point, handed back by their own animation,
// reused instead of re-created, and capped on screen.
#include "Enemy/HPManager.h"
#include "Enemy/HPItem.h"
#include "EnemyFixture.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIText.h"
#include "Support/LogCapture.h"

namespace {
// Sets up a camera, a manager and two hit points, enough to show numbers without loading a scene.
class HPManagerTest : public EnemyFixture {
protected:
    void SetUp() override {
        EnemyFixture::SetUp();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        cam->transform()->SetPosition({0, 10, -9});
        // Looks forward and down from behind, so both points, at z 10 and three units either side
        // of the centre, lie in view.
        cam->transform()->LookAt({0, 0, 10});
        GameObject* go = GameObject::Create("HPManager");
        manager = go->AddComponent<HPManager>();
        manager->ObjHP = "Prefabs/UI/Item/HPItem";
        for (int i = 0; i < 2; ++i) {
            GameObject* p = GameObject::Create(i == 0 ? "Left" : "Right");
            p->transform()->SetPosition({i == 0 ? -3.0f : 3.0f, 2, 10});
            points[i] = p->transform();
        }
    }
    // Items that exist under the layer, shown or idle.
    [[nodiscard]] int Created() const {
        // The layer may still be null before a number has been shown; that counts as no items.
        RectTransform* layer = manager->RTParent.Get();
        return layer ? layer->transform()->childCount() : 0;
    }
    // The last child is the item created last, so this fits only right after a ShowHP that had no
    // idle item to reuse. It also needs the layer to exist.
    [[nodiscard]] HPItem* Newest() const {
        RectTransform* layer = manager->RTParent.Get();
        Transform* last = layer->transform()->GetChild(layer->transform()->childCount() - 1);
        return last->gameObject()->GetComponent<HPItem>();
    }

    Camera* camera = nullptr;
    HPManager* manager = nullptr;
    Transform* points[2] = {};
};
} // namespace

TEST_F(HPManagerTest, NumbersShowOverTheHitAndAreReusedAfterTheirAnimation) {
    LogCapture log;
    manager->ShowHP(12, camera, points[0]);
    HPItem* left = Newest();
    manager->ShowHP(345, camera, points[1]);
    HPItem* right = Newest();
    ASSERT_TRUE(left && right) << log.Dump();
    EXPECT_EQ(left->Txt_hp->text(), "12");
    EXPECT_EQ(right->Txt_hp->text(), "345");
    // The points differ only in x, so this order shows that each number follows its own hit point
    // through the camera.
    EXPECT_LT(left->transform()->localPosition().x, right->transform()->localPosition().x);
    EXPECT_TRUE(left->gameObject()->activeSelf());
    // Three more on top of the two above make five showing at once, and none is idle yet, so five
    // items must exist.
    for (int i = 0; i < 3; ++i)
        manager->ShowHP(7, camera, points[i % 2]);
    EXPECT_EQ(manager->ShowingCount(), 5);
    EXPECT_EQ(Created(), 5);

    // The animation ends by calling the stop method; a frame later the numbers are idle.
    Seconds(1.0f);
    EXPECT_EQ(manager->ShowingCount(), 0);
    EXPECT_EQ(manager->IdleCount(), 5);
    EXPECT_FALSE(left->gameObject()->activeSelf());

    // A second volley takes the idle ones and creates nothing; each plays its rise again.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i)
            manager->ShowHP(100 + i, camera, points[i % 2]);
        // Five requests meet five idle items, so the number of children stays the same in each
        // round.
        EXPECT_EQ(Created(), 5);
        EXPECT_EQ(manager->ShowingCount(), 5);
        Seconds(1.0f);
        EXPECT_EQ(manager->IdleCount(), 5) << "round " << round;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(HPManagerTest, AtMostEightyNumbersAreOnScreen) {
    // Asks for seven more than the limit; the surplus must neither show nor create items.
    for (int i = 0; i < HPManager::MAX_HINTITEM_HEIGHT + 7; ++i)
        manager->ShowHP(i, camera, points[0]);
    EXPECT_EQ(manager->ShowingCount(), HPManager::MAX_HINTITEM_HEIGHT);
    EXPECT_EQ(Created(), HPManager::MAX_HINTITEM_HEIGHT);
    Seconds(1.0f);
    // Once the animations are over, a new number takes an idle item, so the total stays at the
    // limit.
    manager->ShowHP(1, camera, points[0]);
    EXPECT_EQ(Created(), HPManager::MAX_HINTITEM_HEIGHT);
}

TEST_F(HPManagerTest, MissingCameraOrTemplateIsOneErrorAndNoNumber) {
    LogCapture log;
    // The error is logged once, not per call, so a missing camera does not flood the log.
    for (int i = 0; i < 3; ++i)
        manager->ShowHP(5, nullptr, points[0]);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(manager->ShowingCount(), 0);

    // A second manager with a valid camera leaves the template path as the only thing wrong.
    GameObject* go = GameObject::Create("Other");
    auto* broken = go->AddComponent<HPManager>();
    broken->ObjHP = "Prefabs/UI/Item/Nothing";
    // Drops the camera error, so the check below sees only what this manager logs.
    log.Clear();
    broken->ShowHP(5, camera, points[0]);
    broken->ShowHP(5, camera, points[0]);
    EXPECT_EQ(broken->ShowingCount(), 0);
    EXPECT_TRUE(log.HasError("HPManager")) << log.Dump();
}
