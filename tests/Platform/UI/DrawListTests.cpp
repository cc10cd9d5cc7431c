// Rich-text runs, fill geometry, sprites, and the order and content of the draw list.

#include "UiFixture.h"

#include "Platform/Core/Transform.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Gradient.h"
#include "Platform/UI/RichText.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/SpriteInfo.h"
#include "Platform/UI/UIText.h"
#include "Platform/UI/UiDrawList.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {
// Checks how rich text becomes styled runs and how a canvas tree becomes a flat draw list. The
// small builders make the expected runs, and Area measures what an item covers. In the draw tests
// a scene is set up, BuildUiDrawList fills the list, and the items point into its shared vertex
// array by first index and count. The same list is built into repeatedly, so a build has to
// replace the earlier content, and references into it hold only until the next build.
RichTextRun Plain(std::string text, int line = 0) {
    RichTextRun r;
    r.text = std::move(text);
    r.line = line;
    return r;
}
// Sets hasColor along with the color, because a run carrying its own color must differ from one
// that takes the label's.
RichTextRun Colored(std::string text, uint32_t rgb, int line = 0) {
    RichTextRun r = Plain(std::move(text), line);
    r.hasColor = true;
    r.color = Color::FromRgb(rgb);
    return r;
}
RichTextRun Sized(std::string text, int size, int line = 0) {
    RichTextRun r = Plain(std::move(text), line);
    r.size = size;
    return r;
}
RichTextRun Sprite(std::string name, int line = 0) {
    RichTextRun r;
    r.sprite = std::move(name);
    r.line = line;
    return r;
}
// Reads the item's vertices as separate triangles, three at a time, so the count must be a
// multiple of three. Overlapping triangles count twice, which makes a doubled piece of geometry
// show up as too much area.
float Area(const UiDrawList& list, const UiDrawItem& item) {
    float a = 0;
    for (uint32_t i = 0; i < item.vertexCount; i += 3) {
        const Vector2 p = list.vertices[item.firstVertex + i].position;
        const Vector2 q = list.vertices[item.firstVertex + i + 1].position;
        const Vector2 r = list.vertices[item.firstVertex + i + 2].position;
        // The cross product of two edges is twice the signed area. Taking the absolute value keeps
        // triangles of opposite winding from cancelling out.
        a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) * 0.5f;
    }
    return a;
}
} // namespace

TEST(UiRichText, TagsSplitTextIntoStyledRuns) {
    struct Case {
        const char* text;
        std::vector<RichTextRun> runs;
    };
    // Tags leave no run of their own, and a newline starts a new run with the next line number.
    // Rejected tags stay inside the surrounding run, so "a</color>b" is one run, not three.
    const Case cases[] = {
        {"关卡12", {Plain("关卡12")}},
        {"a\nb", {Plain("a"), Plain("b", 1)}},
        {"x<color=#FF0000>red</color>y", {Plain("x"), Colored("red", 0xFF0000), Plain("y")}},
        {"<color=#00ff0080>g</color>", {[] {
             RichTextRun r = Plain("g");
             r.hasColor = true;
             // The two extra hex digits are alpha: 0x80 is 128 of 255.
             r.color = Color::FromRgb(0x00ff00, 128 / 255.0f);
             return r;
         }()}},
        {"<size=50>big</size>n", {Sized("big", 50), Plain("n")}},
        {"<size=50><color=#0000FF>b\nc</color></size>",
         {[] {
              RichTextRun r = Colored("b", 0x0000FF);
              r.size = 50;
              return r;
          }(),
          [] {
              // Style carries over the newline, so the second run differs from the first in text
              // and line only.
              RichTextRun r = Colored("c", 0x0000FF, 1);
              r.size = 50;
              return r;
          }()}},
        {"x<sprite name=\"coin\">2", {Plain("x"), Sprite("coin"), Plain("2")}},
        {"<sprite name=gem>", {Sprite("gem")}},
        // Malformed tags stay as written.
        {"<color=#GG0000>t</color>", {Plain("<color=#GG0000>t</color>")}},
        {"a</color>b", {Plain("a</color>b")}},
        {"<size=-3>s", {Plain("<size=-3>s")}},
        {"1 < 2 <b>", {Plain("1 < 2 <b>")}},
        {"<color=#FF0000 <size=5>z", {Plain("<color=#FF0000 "), Sized("z", 5)}},
        {"<color=#FF0000>open", {Colored("open", 0xFF0000)}}, // unclosed: lasts to the end
    };
    // Shared by the cases, so Parse must clear what the previous case left.
    std::vector<RichTextRun> runs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RichText::Parse(c.text, true, runs);
        EXPECT_EQ(runs, c.runs);
    }
    RichText::Parse("<size=5>a\nb", false, runs); // plain labels split on newlines only
    EXPECT_EQ(runs, (std::vector<RichTextRun>{Plain("<size=5>a"), Plain("b", 1)}));
}

using UiDraw = UiFixture;

TEST_F(UiDraw, FillCutsTheImageByAmountAndOrigin) {
    struct Case {
        const char* name;
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Rect bounds; // screen bounds of the cut, image spanning (440, 860)..(640, 1060)
    };
    // Origins as the cases use them: horizontal 0 is left and 1 right, vertical 0 is bottom and 1
    // top, radial 0 to 3 are bottom, right, top and left. An eighth clockwise from the top ends at
    // the corner (640, 1060), a triangle of 5000 square pixels whose bounds are already the full
    // 100x100 quadrant; the area check is what tells it from the quarter.
    const Case cases[] = {
        {"left 30%", Image::FillMethod::Horizontal, 0, true, 0.3f, {440, 860, 60, 200}},
        {"right 30%", Image::FillMethod::Horizontal, 1, true, 0.3f, {580, 860, 60, 200}},
        {"bottom half", Image::FillMethod::Vertical, 0, true, 0.5f, {440, 860, 200, 100}},
        {"top quarter", Image::FillMethod::Vertical, 1, true, 0.25f, {440, 1010, 200, 50}},
        {"radial eighth from top cw", Image::FillMethod::Radial360, 2, true, 0.125f, {540, 960, 100, 100}},
        {"radial quarter from top cw", Image::FillMethod::Radial360, 2, true, 0.25f, {540, 960, 100, 100}},
        {"radial quarter from top ccw", Image::FillMethod::Radial360, 2, false, 0.25f, {440, 960, 100, 100}},
        {"radial half from bottom cw", Image::FillMethod::Radial360, 0, true, 0.5f, {440, 860, 100, 200}},
        {"radial three quarters from right ccw",
         Image::FillMethod::Radial360,
         1,
         false,
         0.75f,
         {440, 860, 200, 200}},
        {"radial full", Image::FillMethod::Radial360, 3, true, 1, {440, 860, 200, 200}},
    };
    Canvas* canvas = MakeCanvas("Canvas", 0);
    // Centred on the 1080x1920 screen, (540, 960), hence the corners at 440 and 860.
    Image* img = MakeImage("Bar", canvas, {0, 0}, {200, 200});
    img->type = Image::Type::Filled;
    UiDrawList list;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillClockwise = c.clockwise;
        img->SetFillAmount(c.amount);
        BuildUiDrawList(list);
        ASSERT_EQ(list.items.size(), 1u);
        // For a radial fill the amount is a share of the angle. It equals the share of the area
        // here because the image is square and the radial amounts are multiples of an eighth.
        EXPECT_NEAR(Area(list, list.items[0]), c.amount * 200 * 200, 1.0f);
        // Starts inside out, so the first vertex sets both corners.
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (uint32_t i = 0; i < list.items[0].vertexCount; ++i) {
            const UiVertex& v = list.vertices[list.items[0].firstVertex + i];
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
            // uv follows position over the whole image
            EXPECT_NEAR(v.uv.x, (v.position.x - 440) / 200, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y - 860) / 200, 1e-4f);
        }
        EXPECT_NEAR(lo.x, c.bounds.x, 0.01f);
        EXPECT_NEAR(lo.y, c.bounds.y, 0.01f);
        EXPECT_NEAR(hi.x, c.bounds.x + c.bounds.width, 0.01f);
        EXPECT_NEAR(hi.y, c.bounds.y + c.bounds.height, 0.01f);
    }
    img->SetFillAmount(0);
    BuildUiDrawList(list);
    // An empty fill must produce no item at all, not one without area.
    EXPECT_TRUE(list.items.empty());
}

TEST_F(UiDraw, ItemsFollowCanvasOrderThenHierarchyWithGroupAlphaAndClip) {
    // Created before the lower canvas on purpose: the sorting order has to decide, not the order
    // of creation.
    Canvas* top = MakeCanvas("Top", 2);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Image* t1 = MakeImage("t1", top, {0, 0}, {10, 10});
    Image* b1 = MakeImage("b1", bottom, {0, 0}, {10, 10});
    Image* b1child = MakeImage("b1child", b1, {0, 0}, {10, 10});
    Image* b2 = MakeImage("b2", bottom, {0, 0}, {10, 10});
    // A panel's own canvas draws with its layer; an overriding one jumps to its own order.
    GameObject* pop = MakeRect("Popup", bottom, {0, 0}, {10, 10})->gameObject();
    auto* popCanvas = pop->AddComponent<Canvas>();
    Image* p1 = MakeImage("p1", pop->GetComponent<RectTransform>(), {0, 0}, {10, 10});
    Image* hidden = MakeImage("hidden", bottom, {0, 0}, {10, 10});
    hidden->gameObject()->SetActive(false);

    UiDrawList list;
    // Rebuilds the list and returns the component behind each item, in drawing order. The hidden
    // image must not appear in it.
    auto order = [&] {
        BuildUiDrawList(list);
        std::vector<const Component*> got;
        for (const UiDrawItem& i : list.items)
            got.push_back(i.source);
        return got;
    };
    // Depth first within a canvas: a parent draws before its child, and the child before the
    // parent's next sibling.
    EXPECT_EQ(order(), (std::vector<const Component*>{b1, b1child, b2, p1, t1}));
    popCanvas->overrideSorting = true;
    popCanvas->sortingOrder = 5;
    // Order 5 lifts the popup above the top canvas at 2, although it still hangs under the bottom
    // one.
    EXPECT_EQ(order(), (std::vector<const Component*>{b1, b1child, b2, t1, p1}));
    b1->transform()->SetAsLastSibling();
    popCanvas->overrideSorting = false;
    // The child moves with its parent, and the popup is back in its place among the siblings.
    EXPECT_EQ(order(), (std::vector<const Component*>{b2, p1, b1, b1child, t1}));

    b1->color = Color(1, 0, 0, 0.8f);
    b1->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    b1child->material = UiMaterial::Grey;
    BuildUiDrawList(list);
    // The index follows the order just checked: b2, p1, b1, b1child, t1.
    const UiDrawItem& red = list.items[2];
    EXPECT_EQ(red.source, b1);
    // The image's own alpha times the group's: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(list.vertices[red.firstVertex].color.a, 0.4f);
    EXPECT_FLOAT_EQ(list.vertices[list.items[3].firstVertex].color.a, 0.5f); // child fades too
    EXPECT_EQ(list.items[3].material, UiMaterial::Grey);

    // A scroll view clips what is under it, itself excluded.
    b1->gameObject()->AddComponent<ScrollRect>();
    BuildUiDrawList(list);
    EXPECT_FALSE(list.items[2].clipped);
    EXPECT_TRUE(list.items[3].clipped);
    // The scroll view's own rectangle in screen pixels: 10x10 around (540, 960).
    EXPECT_EQ(list.items[3].clip, (Rect{535, 955, 10, 10}));
    EXPECT_FALSE(list.items[4].clipped);

    // A graphic destroyed is not drawn again, even before the frame ends; one added is.
    GameObject* b2go = b2->gameObject();
    Object::Destroy(b2);
    EXPECT_EQ(order(), (std::vector<const Component*>{p1, b1, b1child, t1}));
    Step(); // gone for good
    EXPECT_EQ(order(), (std::vector<const Component*>{p1, b1, b1child, t1}));
    Image* again = b2go->AddComponent<Image>();
    // The new image takes the place of its game object in the hierarchy, so it draws first, as b2
    // did.
    EXPECT_EQ(order(), (std::vector<const Component*>{again, p1, b1, b1child, t1}));
}

TEST_F(UiDraw, TextItemCarriesRunsInPixelsAndGradientTintsVertices) {
    // The canvas reference is 1080x1920, so positions, sizes and font sizes in the list come out
    // at half their canvas values.
    InputFeed::SetScreenSize({540, 960}); // half scale
    Canvas* canvas = MakeCanvas("Canvas", 0);
    UIText* label = MakeRect("Label", canvas, {0, 0}, {400, 100})->gameObject()->AddComponent<UIText>();
    label->fontSize = 40;
    label->alignment = TextAnchor::MiddleCenter;
    label->SetText("关卡<size=60><color=#FFCC00>3</color></size>\n<sprite name=\"coin\">");
    label->SetGrey(true);
    Image* bar = MakeImage("Bar", canvas, {0, -300}, {100, 100});
    auto* g = bar->gameObject()->AddComponent<Gradient>();
    g->topColor = Color(1, 1, 0);
    g->bottomColor = Color(0, 0, 1);

    UiDrawList list;
    BuildUiDrawList(list);
    ASSERT_EQ(list.items.size(), 2u);
    const UiDrawItem& text = list.items[0];
    EXPECT_EQ(text.kind, UiDrawKind::Text);
    EXPECT_EQ(text.material, UiMaterial::Grey);
    // 400x100 units become 200x50 pixels around the screen centre (270, 480), so the corner is at
    // (170, 455).
    EXPECT_EQ(text.rect, (Rect{170, 455, 200, 50}));
    // Comes from the label's own size of 40, halved; the run with size 60 does not raise it.
    EXPECT_FLOAT_EQ(text.lineHeight, 20);
    // The two characters, the colored 3, and the sprite on the second line. The newline itself
    // makes no run.
    ASSERT_EQ(text.runCount, 3u);
    EXPECT_EQ(list.runs[0].text, "关卡");
    EXPECT_FLOAT_EQ(list.runs[0].fontSize, 20);
    EXPECT_EQ(list.runs[1].text, "3");
    EXPECT_FLOAT_EQ(list.runs[1].fontSize, 30);
    EXPECT_EQ(list.runs[1].color, Color::FromRgb(0xFFCC00));
    EXPECT_EQ(list.runs[2].sprite, "coin");
    EXPECT_EQ(list.runs[2].line, 1);

    const UiDrawItem& quad = list.items[1];
    for (uint32_t i = 0; i < quad.vertexCount; ++i) {
        const UiVertex& v = list.vertices[quad.firstVertex + i];
        // The bar's centre is at 480 - 150 = 330 and it reaches 25 pixels either way, so its
        // vertices lie at 305 and 355 and take the pure bottom or top color.
        EXPECT_EQ(v.color, v.position.y > 330 ? Color(1, 1, 0) : Color(0, 0, 1));
    }
}

TEST_F(UiDraw, SpritesSizeFromPngHeaderAndMissingOnesDrawWhite) {
    namespace fs = std::filesystem;
    // The process id in the name keeps test processes running at the same time out of each other's
    // files.
    fs::path root = fs::temp_directory_path() / ("sr_ui_sprites_" + std::to_string(::getpid()));
    fs::create_directories(root / "Image");
    {
        // Signature, IHDR length and tag, then width 120 and height 34 (big-endian).
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                                     'R',  0,   0,   0,   120,  0,    0,    0,    34, 8, 2, 0,  0,   0};
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before anything reads it.
        std::ofstream(root / "Image" / "btn.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        std::ofstream(root / "Image" / "bad.png", std::ios::binary) << "not an image at all, really";
    }
    auto oldRoots = ResourcePath::Roots();
    ResourcePath::SetRoots({root.string()});
    // Sizes cached under the old roots would otherwise answer for names that now resolve to this
    // directory.
    SpriteInfo::ClearCache();

    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Img", canvas, {0, 0}, {10, 10});
    img->SetSprite("Image/btn");
    img->SetNativeSize();
    EXPECT_EQ(img->GetComponent<RectTransform>()->sizeDelta(), (Vector2{120, 34}));

    UiDrawList list;
    // One name has no file; the other has a file without a PNG signature. Both must end the same
    // way.
    for (const char* broken : {"Image/missing", "Image/bad"}) {
        SCOPED_TRACE(broken);
        // Created before SetSprite, which is the call that logs the error.
        LogCapture log;
        img->SetSprite(broken);
        EXPECT_TRUE(log.HasError(broken));
        img->SetNativeSize(); // no size to take: left as it was
        EXPECT_EQ(img->GetComponent<RectTransform>()->sizeDelta(), (Vector2{120, 34}));
        BuildUiDrawList(list);
        ASSERT_EQ(list.items.size(), 1u);
        EXPECT_TRUE(list.items[0].sprite.empty()); // drawn plain white
    }
    // A valid name after the broken ones must bring the texture back.
    img->SetSprite("Image/btn");
    BuildUiDrawList(list);
    EXPECT_EQ(list.items[0].sprite, "Image/btn");

    // The roots and the sprite cache are shared by the whole process, so both are reset for the
    // tests that follow.
    ResourcePath::SetRoots(oldRoots);
    SpriteInfo::ClearCache();
    fs::remove_all(root);
}
