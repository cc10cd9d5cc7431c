// The UI pass keeps its last layout while nothing it reads changes and redoes only the moved
// subtrees otherwise: every change below must leave exactly the hits, graphics, rectangles and
// group state a full layout gives, at the first hit test after the change (same frame) and a
// frame later.

#include "UiFixture.h"

#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/UiCamera.h"
#include "Platform/UI/UiSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {
// Everything a change might leave stale, named so two runs compare.
struct UiScene {
    // Plain pointers into the objects Build made; nothing here owns them. A change that destroys
    // one must not use that pointer in the next round, and Run builds a new scene each time
    // instead of repairing the old one.
    GameObject* root;
    Canvas* main;
    Canvas* top;
    Canvas* cameraCanvas;
    UiCamera* camera;
    RectTransform* panel;
    CanvasGroup* panelGroup;
    Image* button;
    RectTransform* bar;
    RectTransform* fill;
    Image* left;
    Image* right;
    RectTransform* popup; // nested canvas with its own slot, inside the panel
    RectTransform* topBar;
    ScrollRect* scroll;
    RectTransform* item;
    RectTransform* hidden;
    Image* worldBadge;
};

// Takes exactly four numbers. A format with fewer specifiers ignores the rest, so callers pad with
// 0. %g keeps six significant digits, which absorbs rounding noise between two layout routes:
// 1079.9999 and 1080 both print as 1080. Output longer than 127 characters would be cut short.
std::string Fmt(const char* f, double a, double b, double c, double d) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, a, b, c, d);
    return buf;
}

} // namespace

class UiLayoutReuse : public UiFixture {
protected:
    // The positions are offsets from the parent's centre unless anchors are set afterwards. At a
    // 1080x1920 screen one unit is one pixel, so the panel's centre is at (540, 960 + 200) = (540,
    // 1160), and the button starts there as well.
    UiScene Build() {
        UiScene s{};
        s.root = GameObject::Create("UIRoot");
        s.root->AddComponent<RectTransform>(); // a rectangle the canvases' fitting overrides
        s.main = MakeCanvas("Main", 0);
        s.main->transform()->SetParent(s.root->transform());
        MakeImage("Back", s.main, {0, 0}, {1080, 1920})->GetComponent<RectTransform>()->Stretch();

        s.panel = MakeRect("Panel", s.main, {0, 200}, {800, 800});
        s.panelGroup = s.panel->gameObject()->AddComponent<CanvasGroup>();
        s.button = MakeImage("Button", s.panel, {0, 0}, {200, 120});
        s.bar = MakeRect("Bar", s.panel, {0, -300}, {600, 60});
        s.fill = MakeRect("Fill", s.bar, {0, 0}, {0, 0});
        // With a zero size delta the fill is exactly the anchored part of the bar: half of 600 by
        // 60, or 300 by 60. Any change to the bar's size has to reach it.
        s.fill->SetAnchorMin({0, 0});
        s.fill->SetAnchorMax({0.5f, 1});
        s.fill->gameObject()->AddComponent<Image>();
        s.left = MakeImage("Left", s.panel, {0, 0}, {200, 200});
        auto* leftRect = s.left->GetComponent<RectTransform>();
        leftRect->SetAnchorMin({0, 1}); // placed from the panel's corner: follows its size
        leftRect->SetAnchorMax({0, 1});
        // The panel's top left corner is at (-400, 400) from its centre, so Left's centre is at
        // (-250, 250).
        leftRect->SetAnchoredPosition({150, -150});
        // Left covers x from -350 to -150 and Right from -300 to -100, so they share a strip 150
        // wide. Right is the later sibling and takes the hits there until the order changes.
        s.right = MakeImage("Right", s.panel, {-200, 250}, {200, 200}); // overlaps Left
        s.popup = MakeRect("Popup", s.panel, {250, 250}, {300, 300});
        auto* popupCanvas = s.popup->gameObject()->AddComponent<Canvas>();
        // With its own order of 5 the popup sorts above Top (2) and World (1), although it sits
        // deep inside the main canvas (0).
        popupCanvas->overrideSorting = true;
        popupCanvas->sortingOrder = 5;
        MakeImage("PopupBody", s.popup, {0, 0}, {0, 0})->GetComponent<RectTransform>()->Stretch();

        s.topBar = MakeRect("TopBar", s.main, {0, -60}, {0, 120});
        s.topBar->SetAnchorMin({0, 1});
        s.topBar->SetAnchorMax({1, 1});
        s.topBar->SetSafeArea(true);
        s.topBar->gameObject()->AddComponent<Image>();

        RectTransform* view = MakeRect("View", s.main, {0, -700}, {600, 300});
        view->gameObject()->AddComponent<Image>();
        s.item = MakeRect("Item", view, {0, 0}, {500, 200});
        s.item->gameObject()->AddComponent<Image>();
        s.scroll = view->gameObject()->AddComponent<ScrollRect>();
        s.scroll->content = s.item;

        s.hidden = MakeRect("Hidden", s.main, {300, -300}, {200, 200});
        s.hidden->gameObject()->AddComponent<Image>();
        // Starts inactive, so two cases can show a subtree that the first layout did not list.
        s.hidden->gameObject()->SetActive(false);

        s.top = MakeCanvas("Top", 2);
        s.top->transform()->SetParent(s.root->transform());
        MakeImage("Toast", s.top, {0, 600}, {400, 100});

        // The camera hangs in the main canvas's tree, laid out like any widget there.
        GameObject* cam = MakeRect("UiCam", s.main, {5000, 0}, {10, 10})->gameObject();
        s.camera = cam->AddComponent<UiCamera>();
        // Not a child of UIRoot, so a move in the main canvas's tree has to reach this canvas
        // through its camera.
        s.cameraCanvas = MakeCanvas("World", 1);
        s.cameraCanvas->worldCamera = s.camera;
        s.worldBadge = MakeImage("Badge", s.cameraCanvas, {-300, 0}, {160, 64});
        return s;
    }

    // Hits over a grid, then every graphic the pass lists with its rectangle, corners and state.
    std::vector<std::string> Capture(bool full) {
        // The full run throws the kept layout away once per capture, before the first hit test. No
        // Refresh is called here, so the hit tests below have to bring the layout up to date
        // themselves.
        UiSystem& ui = engine->System<UiSystem>();
        if (full) ui.Invalidate();
        std::vector<std::string> out;
        // 43 rows of 24 points, 1032 hits. The grid stays the same when a case resizes the screen,
        // so captures from both runs always line up.
        for (float y = 10; y < 1920; y += 45)
            for (float x = 10; x < 1080; x += 45) {
                Graphic* g = EventSystem::Raycast({x, y});
                out.push_back(g ? g->gameObject()->name : "-");
            }
        // Read after the hit tests, in the order the pass lists them, so a wrong order fails the
        // comparison just as a wrong rectangle does.
        for (const UiSystem::Entry& e : ui.entries()) {
            std::string line = e.graphic->gameObject()->name;
            const Rect& r = e.rect->syncedRect();
            line += Fmt(" rect %g %g %g %g", r.x, r.y, r.width, r.height);
            std::array<Vector3, 4> c;
            e.rect->GetLaidOutWorldCorners(c);
            for (const Vector3& p : c)
                line += Fmt(" %g,%g,%g", p.x, p.y, p.z, 0);
            // An x of -1 marks an entry with no clip. The other clip numbers are printed even
            // then, so both runs must agree on them too.
            line += Fmt(" alpha %g clip %g %g %g", e.context.alpha, e.context.clipped ? e.context.clip.x : -1,
                        e.context.clip.y, e.context.clip.width);
            line += Fmt(" h %g blocks %g interactable %g cam %g", e.context.clip.height, e.blocksRaycasts,
                        e.interactable, e.context.camera ? 1 : 0);
            out.push_back(line);
        }
        return out;
    }

    // Before the change, at the first hit test after it (same frame), after a frame, and after
    // a second change of the same kind.
    std::vector<std::string> Run(const std::function<void(UiScene&, int)>& change, bool full) {
        // The old engine has to be gone before the next is made; assigning alone would construct
        // the new one while the old still lived. The input state is static and a previous case may
        // have changed the screen size or the insets, so it is reset as well.
        engine.reset();
        engine = std::make_unique<Engine>();
        InputFeed::Reset();
        InputFeed::SetScreenSize({1080, 1920});
        MakeEventSystem();
        UiScene s = Build();
        // This first capture gives the reusing run a layout to keep. Without it the first change
        // would be met by an initial full layout and reuse would go untested.
        std::vector<std::string> all = Capture(full);
        // One capture at the start and two per round make five. The second round starts from a
        // layout that has already been updated once, which catches bookkeeping left wrong by the
        // first update.
        for (int round = 0; round < 2; ++round) {
            change(s, round);
            for (const std::string& l : Capture(full))
                all.push_back(l);
            Step();
            for (const std::string& l : Capture(full))
                all.push_back(l);
        }
        return all;
    }
};

// Runs each change twice in fresh scenes, once reusing the layout and once invalidating it before
// each capture, and compares the text line by line. The int given to a change is its round, 0 or
// 1, and many cases use it to undo or vary the first step.
TEST_F(UiLayoutReuse, EveryChangeGivesWhatAFullLayoutGives) {
    struct Case {
        const char* name;
        std::function<void(UiScene&, int)> change;
    };
    const Case cases[] = {
        {"panel hidden, shown", [](UiScene& s, int r) { s.panel->gameObject()->SetActive(r == 1); }},
        {"hidden panel shown", [](UiScene& s, int) { s.hidden->gameObject()->SetActive(true); }},
        {"hidden panel moved, then shown",
         [](UiScene& s, int r) {
             // Moved while inactive. When round 1 shows it, it must appear at the new place and
             // not where it was first laid out.
             s.hidden->SetAnchoredPosition({-100, -100});
             if (r == 1) s.hidden->gameObject()->SetActive(true);
         }},
        {"widget moved",
         [](UiScene& s, int r) {
             // A move through the rectangle's setter, to x 120 and then 240. The next case moves
             // the same button through its Transform, a second way in that must be noticed too.
             s.button->GetComponent<RectTransform>()->SetAnchoredPosition({120.0f * (r + 1), 40});
         }},
        {"widget moved through its transform",
         [](UiScene& s, int r) {
             s.button->transform()->SetLocalPosition({-150.0f * (r + 1), 10, 0});
         }},
        {"widget rotated",
         [](UiScene& s, int r) {
             s.button->transform()->SetLocalRotation(Quaternion::Euler({0, 0, 30.0f + 30 * r}));
         }},
        {"bar resized, its stretched fill follows",
         [](UiScene& s, int r) {
             // The fill takes half the bar: 450 by 90 in round 0, then 250 by 90, though nothing
             // touches the fill itself.
             s.bar->SetSizeDelta({900.0f - 400 * r, 90});
         }},
        {"fill anchors and pivot",
         [](UiScene& s, int r) {
             // Of the 600 wide bar the fill takes 540, then 180. The pivot changes in the same
             // step, so both have to be settled by one update.
             s.fill->SetAnchorMax({0.9f - 0.6f * r, 1});
             s.fill->SetPivot({0, 0.5f});
         }},
        {"a child moved, then its panel resized",
         [](UiScene& s, int r) {
             // The order matters. In the 800 wide panel, x 50 lies 450 to the right of Left's
             // anchor at -400; with that offset kept, a 700 wide panel puts Left at x 100. The
             // reused layout must settle the pair of changes as the full one does.
             s.left->transform()->SetLocalPosition({50, 50, 0});
             s.panel->SetAnchoredPosition({100.0f * r, -100});
             s.panel->SetSizeDelta({700.0f + 200 * r, 800});
         }},
        {"panel scaled: the safe bar does not care, children do",
         [](UiScene& s, int r) {
             s.panel->transform()->SetLocalScale({1.5f - r, 1.5f - r, 1});
         }},
        {"screen resized between two hit tests",
         [](UiScene&, int r) {
             // Both sizes keep the 9:16 shape of the reference, so the canvas scale changes (4/3,
             // then 2/3) while the size in units stays 1080 by 1920. A check on canvas size alone
             // would miss it.
             InputFeed::SetScreenSize(r == 0 ? Vector2{1440, 2560} : Vector2{720, 1280});
         }},
        {"safe area",
         [](UiScene&, int r) {
             InputFeed::SetSafeInsets({10.0f * r, 0, 0, 90});
         }},
        {"group stops blocking, fades",
         [](UiScene& s, int r) {
             // Assigned straight to members and not through a setter call, yet the next hit test
             // must show the change. In round 1 blocking returns while the fade stays.
             s.panelGroup->blocksRaycasts = r == 1;
             s.panelGroup->alpha = 0.5f;
             s.panelGroup->interactable = false;
         }},
        {"graphic disabled, group disabled",
         [](UiScene& s, int r) {
             s.button->SetEnabled(false);
             if (r == 1) s.panelGroup->SetEnabled(false);
         }},
        {"graphic added, graphic destroyed",
         [](UiScene& s, int r) {
             // The bar had a rectangle but no graphic, so the list has to grow. Round 1 destroys
             // the Image component and leaves its object and rectangle in place.
             if (r == 0)
                 s.bar->gameObject()->AddComponent<Image>();
             else
                 Object::Destroy(s.right);
         }},
        {"object destroyed",
         [](UiScene& s, int r) {
             // Round 0 only: by round 1 a frame has passed and the pointer must not be used again.
             // The second round then checks that the layout stays right with nothing new to do.
             if (r == 0) Object::Destroy(s.left->gameObject());
         }},
        {"reparented",
         [](UiScene& s, int r) {
             // Round 1 takes the button out of the panel altogether, so the panel's group must
             // stop applying to it.
             s.button->transform()->SetParent(r == 0 ? s.bar->transform() : s.main->transform(), false);
         }},
        {"sibling order",
         [](UiScene& s, int r) {
             // Moves no rectangle; what changes is who takes the hits in the strip Left shares
             // with Right, and the order of the entries.
             if (r == 0)
                 s.left->transform()->SetAsLastSibling();
             else
                 s.left->transform()->SetAsFirstSibling();
         }},
        {"canvas order, override flag",
         [](UiScene& s, int r) {
             // At -1 the Top canvas falls below the main one, whose Back image covers the whole
             // screen, so Toast loses its hits.
             s.top->sortingOrder = -1;
             if (r == 1) s.popup->GetComponent<Canvas>()->overrideSorting = false;
         }},
        {"nested canvas's parent resized",
         [](UiScene& s, int r) {
             // Left hangs from the panel's corner and moves with each resize: its x is -500 + 150
             // = -350, then -350 + 150 = -200. The popup, placed from the centre, keeps its place.
             s.panel->SetSizeDelta({1000.0f - 300 * r, 900});
         }},
        {"nested canvas moved",
         [](UiScene& s, int r) {
             s.popup->SetAnchoredPosition({-50.0f * r, -200});
         }},
        {"scroll view moved, content moved",
         [](UiScene& s, int r) {
             // In round 1 the 500 wide item centred at 200 reaches x 450, past the view's edge at
             // 300, so whatever the view does with content that sticks out is compared too.
             s.scroll->GetComponent<RectTransform>()->SetAnchoredPosition({100, -650});
             if (r == 1) s.item->SetAnchoredPosition({200, 50});
         }},
        {"object above the canvases moved and scaled",
         [](UiScene& s, int r) {
             s.root->transform()->SetLocalPosition({30.0f * (r + 1), 0, 0});
             s.root->transform()->SetLocalScale({1, 1.0f + r, 1});
         }},
        {"canvas moved: its fitting puts it back",
         [](UiScene& s, int r) {
             s.top->transform()->SetLocalPosition({40.0f * (r + 1), 0, 0});
         }},
        {"canvas fitting",
         [](UiScene& s, int r) {
             // On the 1080x1920 screen both axes give a scale of 1.5, so the match value changes
             // nothing visible here.
             s.main->referenceResolution = {720, 1280};
             s.main->matchWidthOrHeight = static_cast<float>(r);
             s.main->screenMatchMode = Canvas::ScreenMatchMode::Expand;
         }},
        {"camera moved, dropped",
         [](UiScene& s, int r) {
             // Badge's own canvas is untouched in round 0; its place on screen changes because the
             // camera moved. Without a camera in round 1 the canvas becomes an overlay.
             s.camera->transform()->SetLocalPosition({4800, 100, 0});
             if (r == 1) s.cameraCanvas->worldCamera = nullptr;
         }},
        {"more moves than the list holds",
         [](UiScene& s, int r) {
             // Four more new rectangles than the list of moved transforms can hold, so the pass
             // cannot rely on that list being complete. Each round adds as many again.
             for (int i = 0; i < Transform::kMovedMax + 4; ++i) {
                 GameObject* go = GameObject::Create("Dot", s.bar->transform());
                 go->AddComponent<RectTransform>()->SetSizeDelta({4, 4});
             }
             s.main->gameObject()->SetActive(true);
             // Every child of the bar moves in one frame after the first round made them.
             if (r == 1)
                 for (int i = 0; i < s.bar->transform()->childCount(); ++i)
                     s.bar->transform()->GetChild(i)->SetLocalPosition({static_cast<float>(i * 7), 3, 0});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> reused = Run(c.change, false);
        std::vector<std::string> full = Run(c.change, true);
        // Checked first because the loop indexes both lists. An entry missing from one run fails
        // here, before any line is compared.
        ASSERT_EQ(reused.size(), full.size());
        for (size_t i = 0; i < reused.size(); ++i)
            ASSERT_EQ(reused[i], full[i]) << "line " << i;
    }
}

// The comparison above would also pass if each change caused a full layout, so this test counts
// the passes.
TEST_F(UiLayoutReuse, AnUnchangedUiIsNotLaidOutAgainAndAMoveRedoesItsSubtreeOnly) {
    MakeEventSystem();
    UiScene s = Build();
    UiSystem& ui = engine->System<UiSystem>();
    ui.Refresh();
    // Taken after the first Refresh, so later checks do not depend on how many passes building the
    // scene took.
    const uint64_t full = ui.layoutCount();
    // Hits the button's centre. This and the Refresh after it find nothing changed, so neither
    // counter may move.
    ASSERT_NE(EventSystem::Raycast({540, 1160}), nullptr);
    ui.Refresh();
    EXPECT_EQ(ui.layoutCount(), full);
    EXPECT_EQ(ui.partialLayoutCount(), 0u);

    // The hit test sees the button where it went, without a full pass.
    s.button->GetComponent<RectTransform>()->SetAnchoredPosition({300, -100});
    // The button is 200 by 120, so at its new place it no longer covers its old centre. A hit here
    // proves the new rectangle was used, and the counters below show that one partial pass was
    // enough.
    EXPECT_EQ(EventSystem::Raycast({540 + 300, 1160 - 100}), s.button);
    EXPECT_EQ(ui.layoutCount(), full);
    EXPECT_EQ(ui.partialLayoutCount(), 1u);
}
