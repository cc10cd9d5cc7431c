// Rect layout by anchors and pivot, canvas fitting to screens, and the world/screen/local
// conversions with and without a UI camera.

#include "UiFixture.h"

#include "Platform/Core/Transform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/UiCamera.h"

#include <gtest/gtest.h>

namespace {
// The checks do not stop the test, so one failure reports all four numbers. They point into this
// helper, which is why table tests name the case with SCOPED_TRACE.
void ExpectRect(const Rect& r, const Rect& want) {
    EXPECT_NEAR(r.x, want.x, 1e-3f);
    EXPECT_NEAR(r.y, want.y, 1e-3f);
    EXPECT_NEAR(r.width, want.width, 1e-3f);
    EXPECT_NEAR(r.height, want.height, 1e-3f);
}
} // namespace

using UiLayout = UiFixture;

// Size is the parent's size times the anchor span, plus sizeDelta; the rect then starts at minus
// pivot times size. For the stretch with insets, 1000 - 20 = 980 and 500 - 40 = 460, so it starts
// at (-490, -230).
TEST_F(UiLayout, AnchorsPivotAndStretchPlaceTheRectInItsParent) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect rect;     // own space
        Vector2 local; // pivot in the parent's space
    };
    // Parent: 1000 x 500, centred pivot, so its rect is (-500, -250) .. (500, 250).
    const Case cases[] = {
        {"centred point", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {-50, -25, 100, 50}, {0, 0}},
        {"pinned top-left", {0, 1}, {0, 1}, {0, 1}, {100, 50}, {10, -20}, {0, -50, 100, 50}, {-490, 230}},
        {"full stretch", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}, {-500, -250, 1000, 500}, {0, 0}},
        {"stretch with insets",
         {0, 0},
         {1, 1},
         {.5f, .5f},
         {-20, -40},
         {0, 0},
         {-490, -230, 980, 460},
         {0, 0}},
        {"bottom bar", {0, 0}, {1, 0}, {.5f, 0}, {0, 80}, {0, 10}, {-500, 0, 1000, 80}, {0, -240}},
        {"corner pivot", {.5f, .5f}, {.5f, .5f}, {1, 0}, {200, 100}, {0, 0}, {-200, 0, 200, 100}, {0, 0}},
    };
    GameObject* parent = GameObject::Create("Parent");
    // With no parent rectangle to stretch in, sizeDelta is the parent's size outright.
    parent->AddComponent<RectTransform>()->SetSizeDelta({1000, 500});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds one more child to the same parent; siblings do not influence each other's
        // rectangles, so nothing is cleaned up.
        auto* rt = GameObject::Create(c.name, parent->transform())->AddComponent<RectTransform>();
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        ExpectRect(rt->rect(), c.rect);
        // The local position is that of the pivot: the anchor point in the parent plus the
        // anchored offset. For the top left case that is -500 + 10 = -490 and 250 - 20 = 230; for
        // the bottom bar, y is -250 + 10 = -240.
        EXPECT_NEAR(rt->transform()->localPosition().x, c.local.x, 1e-3f);
        EXPECT_NEAR(rt->transform()->localPosition().y, c.local.y, 1e-3f);
    }
}

// The anchored position is what is kept and the local position follows from it, until something
// moves the Transform directly; then the anchored position is worked out backwards.
TEST_F(UiLayout, AnchoredPositionSurvivesParentResizeAndFollowsTransformMoves) {
    GameObject* parent = GameObject::Create("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->SetSizeDelta({1000, 500});
    auto* rt = GameObject::Create("Pinned", parent->transform())->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.5f, 1});
    rt->SetAnchorMax({0.5f, 1});
    rt->SetAnchoredPosition({0, -30});
    // The parent's top edge is at 250, and 30 below it is 220.
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().y, 220);

    prt->SetSizeDelta({1000, 800}); // taller screen: the pinned child follows the top edge
    // Both anchors sit on one point, so the height does not grow with the parent. 100 is the size
    // of a new rectangle, as none was set here. The top edge is now at 400, which puts the pivot
    // at 370.
    EXPECT_FLOAT_EQ(rt->rect().height, 100);
    EXPECT_FLOAT_EQ(rt->transform()->localPosition().y, 370);

    rt->transform()->SetLocalPosition({25, 300, 0}); // moved the way game code moves icons
    // The anchor is centred in x, so x carries over as it is; in y the top edge is at 400, and 300
    // - 400 = -100.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 25);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -100);

    // Has to clear the offset of (25, -100) as well as open the anchors, or the rectangle would
    // not match the parent's.
    rt->Stretch();
    ExpectRect(rt->rect(), {-500, -400, 1000, 800});
}

// Match 0 scales by width and match 1 by height; the canvas then measures the screen divided by
// that scale. A 1080x2400 screen at match 1 gives 2400 / 1920 = 1.25 and a width of 1080 / 1.25 =
// 864.
TEST_F(UiLayout, CanvasScalesReferenceResolutionToTheScreen) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
        Vector2 size; // canvas rect in reference units
    };
    const Case cases[] = {
        {{1080, 1920}, 0, 1, {1080, 1920}},    {{540, 960}, 0, 0.5f, {1080, 1920}},
        {{1080, 2400}, 0, 1, {1080, 2400}},    {{1440, 2560}, 0, 4.0f / 3, {1080, 1920}},
        {{1080, 2400}, 1, 1.25f, {864, 1920}}, {{1536, 2048}, 0, 1536.0f / 1080, {1080, 1440}},
    };
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* rt = canvas->GetComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        InputFeed::SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        // Called by hand because no frame or hit test runs between the cases.
        canvas->UpdateRootLayout();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(rt->rect().width, c.size.x, 0.05f);
        EXPECT_NEAR(rt->rect().height, c.size.y, 0.05f);
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w); // an overlay's world space is screen pixels
        // Corner 0 is the bottom left and corner 2 the top right, so together they show that size
        // times scale covers the screen exactly.
        EXPECT_NEAR(w[0].x, 0, 0.05f);
        EXPECT_NEAR(w[0].y, 0, 0.05f);
        EXPECT_NEAR(w[2].x, c.screen.x, 0.05f);
        EXPECT_NEAR(w[2].y, c.screen.y, 0.05f);
    }
}

TEST_F(UiLayout, WorldScreenLocalRoundTripWithAndWithoutCamera) {
    InputFeed::SetScreenSize({540, 960}); // scale 0.5, so units and pixels differ
    GameObject* camObj = GameObject::Create("UICamera");
    // Far from the origin, so a conversion that forgets the camera's position misses by thousands
    // of pixels.
    camObj->transform()->SetPosition({5000, -300, -100});
    auto* cam = camObj->AddComponent<UiCamera>();

    // The cast gives both list elements one type; a bare nullptr beside a UiCamera pointer would
    // not compile here.
    for (UiCamera* c : {static_cast<UiCamera*>(nullptr), cam}) {
        SCOPED_TRACE(c ? "ui camera" : "overlay");
        Canvas* canvas = MakeCanvas("Canvas", 0);
        canvas->worldCamera = c;
        canvas->UpdateRootLayout();
        RectTransform* panel = MakeRect("Panel", canvas, {100, -200}, {400, 300});

        // The panel's pivot lands on screen at the canvas centre plus its offset in pixels.
        Vector2 screen = RectTransformUtility::WorldToScreenPoint(c, panel->transform()->position());
        // Half of 540 is 270, and the panel's 100 units come to 50 pixels at scale 0.5. In y, 480
        // - 200 * 0.5 = 380.
        EXPECT_NEAR(screen.x, 270 + 50, 1e-2f);
        EXPECT_NEAR(screen.y, 480 - 100, 1e-2f);
        Vector2 local;
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, screen + Vector2{10, 5},
                                                                             c, local));
        EXPECT_NEAR(local.x, 20, 1e-2f); // 10 px at 0.5 px per unit
        EXPECT_NEAR(local.y, 10, 1e-2f);
        // The 400 by 300 panel covers 200 by 150 pixels, so its edges are 100 and 75 away from the
        // pivot. These two points test just inside and just outside.
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(*panel, screen + Vector2{99, 74}, c));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*panel, screen + Vector2{101, 0}, c));

        // A point seen by a 3D camera comes in through its projection.
        auto project = [](const Vector3& w) { return Vector3{w.x * 10 + 270, w.y * 10 + 480, 5}; };
        // The projection gives 5 * 10 + 270 = 320 and -10 * 10 + 480 = 380, the same pixel the
        // panel's pivot landed on above.
        Vector2 fromWorld = RectTransformUtility::WorldToScreenPoint(project, Vector3{5, -10, 30});
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*panel, fromWorld, c, local));
        EXPECT_NEAR(local.x, 0, 1e-2f); // (5, -10) projects onto the pivot
        EXPECT_NEAR(local.y, 0, 1e-2f);
        // Removed at once, so the first canvas is gone before the loop builds the second.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

// A zero scale has no inverse, so no local point exists even for the pixel exactly on the icon's
// pivot. Callers get false, not a division by zero.
TEST_F(UiLayout, CollapsedRectHasNoLocalPointAndNoInside) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->UpdateRootLayout();
    RectTransform* icon = MakeRect("Icon", canvas, {0, 0}, {100, 100});
    icon->transform()->SetLocalScale({0, 0, 1}); // a coin icon shrunk away by its tween
    // A value no conversion would give here, to show that a failed call leaves the output as it
    // was.
    Vector2 local{7, 7};
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(*icon, kCentre, nullptr, local));
    EXPECT_EQ(local, (Vector2{7, 7}));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(*icon, kCentre, nullptr));
}
