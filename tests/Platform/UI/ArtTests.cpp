// Nine-patch images, the packed UI atlas, canvases that fit every screen, the safe area, the
// button press punch and text measuring from the font's own metrics.

#include "UiFixture.h"

#include "Platform/Core/Transform.h"
#include "Platform/Render/NullRenderer.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/UI/SpriteAtlas.h"
#include "Platform/UI/SpriteInfo.h"
#include "Platform/UI/TextMetrics.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "Platform/UI/UiDrawList.h"
#include "Platform/UI/UiSystem.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {
void Layout() {
    Engine::Current().System<UiSystem>().Refresh();
}

// A resource root with one 100x40 sprite "Image/frame" and, when given, an atlas index.
class ArtRoot : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        namespace fs = std::filesystem;
        fs::create_directories(fs::path(dir.path()) / "Image");
        const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,  0, 0, 13, 'I', 'H', 'D',
                                     'R',  0,   0,   0,   100,  0,    0,    0,    40, 8, 6, 0,  0,   0};
        std::ofstream(dir.File("Image/frame.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png), sizeof png);
        _oldRoots = ResourcePath::Roots();
        ResourcePath::SetRoots({dir.path()});
        SpriteInfo::ClearCache();
        SpriteAtlas::ClearCache();
    }
    void TearDown() override {
        ResourcePath::SetRoots(_oldRoots);
        SpriteInfo::ClearCache();
        SpriteAtlas::ClearCache();
        UiFixture::TearDown();
    }
    void WriteIndex(const std::string& text) {
        std::filesystem::create_directories(dir.File("Atlas"));
        std::ofstream(dir.File("Atlas/UI.txt")) << text;
        ResourcePath::Rescan();
        SpriteAtlas::ClearCache();
    }
    // Distinct vertex x and y positions of an item, and of its uvs.
    static std::set<float> Column(const UiDrawList& l, const UiDrawItem& it, bool uv, bool y) {
        std::set<float> s;
        for (uint32_t i = 0; i < it.vertexCount; ++i) {
            const UiVertex& v = l.vertices[it.firstVertex + i];
            Vector2 p = uv ? v.uv : v.position;
            s.insert(std::round((y ? p.y : p.x) * 1000) / 1000);
        }
        return s;
    }
    TempDir dir;

private:
    std::vector<std::string> _oldRoots;
};
} // namespace

TEST_F(ArtRoot, SlicedImageKeepsItsBordersAndStretchesTheMiddle) {
    struct Case {
        const char* what;
        Vector2 size;
        bool fillCenter;
        std::set<float> xs; // screen columns (the canvas is 1080 wide: one unit per pixel)
        size_t quads;
    };
    const Case cases[] = {
        {"wide", {300, 100}, true, {390, 400, 680, 690}, 9},
        {"narrower than both borders", {10, 100}, true, {535, 540, 545}, 6},
        {"frame without middle", {300, 100}, false, {390, 400, 680, 690}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* canvas = MakeCanvas("Canvas", 0);
        Image* img = MakeImage("Frame", canvas, {0, 0}, c.size);
        img->SetSprite("Image/frame");
        img->type = Image::Type::Sliced;
        img->border = {10, 8, 10, 8};
        img->fillCenter = c.fillCenter;
        UiDrawList list;
        BuildUiDrawList(list);
        ASSERT_EQ(list.items.size(), 1u);
        const UiDrawItem& it = list.items[0];
        EXPECT_EQ(it.vertexCount, c.quads * 6);
        EXPECT_EQ(Column(list, it, false, false), c.xs);
        if (c.size.x >= 20) {
            // Border strips take the sprite's border pixels: 10 of 100 across, 8 of 40 up.
            EXPECT_EQ(Column(list, it, true, false), (std::set<float>{0, 0.1f, 0.9f, 1}));
            EXPECT_EQ(Column(list, it, true, true), (std::set<float>{0, 0.2f, 0.8f, 1}));
        }
        Object::Destroy(canvas->gameObject());
        Step();
    }
}

TEST_F(ArtRoot, PackedPicturesDrawFromTheirPageAndPlainOnesFromItsWhiteBlock) {
    WriteIndex("page Atlas/UI 1000 500\n"
               "sprite Image/frame 100 50 100 40\n"
               "white 900 400 8 8\n"
               "sprite broken\n");
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* packed = MakeImage("Packed", canvas, {0, 0}, {100, 40});
    packed->SetSprite("Image/frame");
    MakeImage("Plain", canvas, {0, 200}, {50, 50});
    UiDrawList list;
    LogCapture log;
    BuildUiDrawList(list);
    EXPECT_TRUE(log.HasError("Atlas/UI.txt line 4"));
    ASSERT_EQ(list.items.size(), 2u);
    // Both on the page, so they share one draw call.
    EXPECT_EQ(list.items[0].sprite, "Atlas/UI");
    EXPECT_EQ(list.items[1].sprite, "Atlas/UI");
    // u from 100/1000 to 200/1000; v (up) from 1 - 90/500 to 1 - 50/500.
    EXPECT_EQ(Column(list, list.items[0], true, false), (std::set<float>{0.1f, 0.2f}));
    EXPECT_EQ(Column(list, list.items[0], true, true), (std::set<float>{0.82f, 0.9f}));
    // The white block's middle.
    EXPECT_EQ(Column(list, list.items[1], true, false), (std::set<float>{0.904f}));
    EXPECT_EQ(Column(list, list.items[1], true, true), (std::set<float>{0.192f}));
}

TEST_F(ArtRoot, TextAndPackedPicturesShareADrawCall) {
    WriteIndex("page Atlas/UI 1000 500\nsprite Image/frame 100 50 100 40\nwhite 900 400 8 8\n");
    Canvas* canvas = MakeCanvas("Canvas", 0);
    MakeImage("Card", canvas, {0, 0}, {300, 200})->SetSprite("Image/frame");
    auto* label = MakeRect("Label", canvas, {0, 0}, {300, 60})->gameObject()->AddComponent<UIText>();
    label->SetText("关卡3");
    MakeImage("Plain", canvas, {0, -100}, {100, 100}); // the white block
    UiDrawList list;
    BuildUiDrawList(list);
    EXPECT_EQ(NullRenderer::Cost(list).draw_calls, 1);
    // A picture outside the atlas has its own texture: the text can no longer join it.
    MakeImage("Loose", canvas, {0, 200}, {50, 50})->SetSprite("Image/elsewhere");
    auto* after = MakeRect("After", canvas, {0, 300}, {300, 60})->gameObject()->AddComponent<UIText>();
    after->SetText("1");
    LogCapture log; // the loose picture is missing: logged, drawn plain
    log.ExpectError("elsewhere");
    BuildUiDrawList(list);
    EXPECT_EQ(NullRenderer::Cost(list).draw_calls, 1) << "a missing picture draws from the white block";
    list.items[3].atlas = false; // as a real, unpacked picture would be
    list.items[3].sprite = "Image/elsewhere";
    EXPECT_EQ(NullRenderer::Cost(list).draw_calls, 3);
}

TEST_F(ArtRoot, WithoutAnAtlasPicturesKeepTheirOwnTexture) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Img", canvas, {0, 0}, {100, 40});
    img->SetSprite("Image/frame");
    UiDrawList list;
    BuildUiDrawList(list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].sprite, "Image/frame");
    EXPECT_EQ(Column(list, list.items[0], true, false), (std::set<float>{0, 1}));
}

TEST_F(UiFixture, ExpandCanvasKeepsTheWholeReferenceOnEveryScreen) {
    struct Case {
        Vector2 screen;
        Vector2 units; // the canvas's size in reference units
    };
    const Case cases[] = {
        {{720, 1280}, {1080, 1920}},  // 9:16, the reference shape
        {{1080, 2340}, {1080, 2340}}, // 9:19.5: more height
        {{1080, 2520}, {1080, 2520}}, // 9:21
        {{1536, 2048}, {1440, 1920}}, // 3:4 tablet: more width, never less height
    };
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
    for (const Case& c : cases) {
        InputFeed::SetScreenSize(c.screen);
        Layout();
        Vector2 size = canvas->GetComponent<RectTransform>()->rect().size();
        EXPECT_NEAR(size.x, c.units.x, 0.5f) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(size.y, c.units.y, 0.5f) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(UiFixture, SafeAreaObjectsKeepOutOfTheScreensUnsafeMargins) {
    // 720x1280 shows the 1080x1920 canvas at 2/3: a 60-pixel notch is 90 units.
    InputFeed::SetScreenSize({720, 1280});
    InputFeed::SetSafeInsets({0, 30, 0, 60});
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* top = MakeRect("Top", canvas, {0, 0}, {0, 200});
    top->SetAnchorMin({0, 1});
    top->SetAnchorMax({1, 1});
    top->SetPivot({0.5f, 1});
    top->SetSafeArea(true);
    auto* fill = MakeRect("Fill", canvas, {0, 0}, {0, 0});
    fill->SetAnchorMin({0, 0});
    fill->SetAnchorMax({1, 1});
    fill->SetSafeArea(true);
    auto* backdrop = MakeRect("Backdrop", canvas, {0, 0}, {0, 0});
    backdrop->Stretch();
    Layout();
    std::array<Vector3, 4> c;
    top->GetWorldCorners(c);
    EXPECT_NEAR(c[1].y, 1280 - 60, 0.01f); // its top edge sits under the notch
    fill->GetWorldCorners(c);
    EXPECT_NEAR(c[0].y, 30, 0.01f);
    EXPECT_NEAR(c[1].y, 1220, 0.01f);
    backdrop->GetWorldCorners(c); // not marked: still the whole screen
    EXPECT_NEAR(c[0].y, 0, 0.01f);
    EXPECT_NEAR(c[1].y, 1280, 0.01f);
}

TEST_F(UiFixture, ButtonPunchesUnderTheFingerOnTheRealClock) {
    MakeEventSystem();
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* img = MakeImage("Btn", canvas, {0, 0}, {300, 120});
    auto* button = img->gameObject()->AddComponent<UIButton>();
    Transform* t = button->transform();
    Time::timeScale = 0; // a paused game still gets its press feedback
    Step();
    auto idle = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            Frame([] {});
    };
    Down(kCentre);
    idle(10);
    EXPECT_NEAR(t->localScale().x, UIButton::kPressedScale, 1e-3f);
    Up(kCentre);
    idle(30);
    EXPECT_NEAR(t->localScale().x, 1, 1e-3f);

    // Hidden while pressed: it comes back at its own size.
    Down(kCentre);
    idle(10);
    img->gameObject()->SetActive(false);
    Step();
    EXPECT_NEAR(t->localScale().x, 1, 1e-3f);
    img->gameObject()->SetActive(true);

    button->punch = false;
    Down(kCentre);
    idle(10);
    EXPECT_NEAR(t->localScale().x, 1, 1e-3f);
    Time::timeScale = 1;
}

TEST_F(UiFixture, TextWidthsComeFromTheGameFont) {
    auto oldRoots = ResourcePath::Roots();
    ResourcePath::SetRoots({std::string(SR_SOURCE_DIR) + "/Resources"});
    TextMetrics::ClearCache();
    float one = TextMetrics::Width("1", 40), two = TextMetrics::Width("11", 40);
    float cjk = TextMetrics::Width("关", 40);
    EXPECT_GT(one, 10);
    EXPECT_NEAR(two, 2 * one, 1e-3f);
    EXPECT_NEAR(cjk, 40, 4); // a full-width character is about one em
    std::vector<RichTextRun> runs;
    RichText::Parse("关卡<size=80>12</size>\nx", true, runs);
    Vector2 size = TextMetrics::Measure(runs, 40, 1.2f);
    EXPECT_NEAR(size.x, 2 * cjk + 2 * TextMetrics::Width("1", 80), 1e-2f);
    EXPECT_NEAR(size.y, 2 * 40 * 1.2f, 1e-3f);
    EXPECT_TRUE(TextMetrics::AllGlyphs(runs));
    RichText::Parse("龘", true, runs); // not among the game's characters
    EXPECT_FALSE(TextMetrics::AllGlyphs(runs));
    ResourcePath::SetRoots(oldRoots);
    TextMetrics::ClearCache();
}
