// Touch routing through canvases, siblings and canvas groups; click, drag and release-outside;
// button cool-down and sound; toggle groups; scroll clamping.

#include "UiFixture.h"

#include "Platform/Core/Transform.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/ToggleGroup.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UiSystem.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// A button that writes its events into a shared journal.
UIButton* Recorded(Image* img, std::vector<std::string>& journal) {
    // The listeners hold the journal by reference, so it must live as long as the button can be
    // tapped. The name is copied because the local one ends with this function.
    auto* b = img->gameObject()->AddComponent<UIButton>();
    // Without this, a second tap within the default half second would be swallowed and missing
    // from the journal.
    b->SetCDTimer(0);
    std::string name = img->gameObject()->name;
    b->onClick.AddListener([&journal, name] { journal.push_back(name + ":click"); });
    b->onPress.AddListener([&journal, name](bool on) { journal.push_back(name + (on ? ":down" : ":up")); });
    return b;
}
} // namespace

class UiTouch : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MakeEventSystem();
    }
    // Shared by the buttons of one test so that order across widgets can be compared; a test with
    // several phases clears it in between.
    std::vector<std::string> journal;
};

// Stacks three equal images on one point and opens the way through them from the top down, each
// time by different means, so each tap shows who is next in line.
TEST_F(UiTouch, TopCanvasThenLaterSiblingGetsTheTouch) {
    // Made out of order: drawing and touch order come from sortingOrder, not creation.
    Canvas* top = MakeCanvas("Top", 2);
    Canvas* bottom = MakeCanvas("Bottom", 0);
    Canvas* middle = MakeCanvas("Middle", 1);
    Recorded(MakeImage("bottom", bottom, {0, 0}, {500, 500}), journal);
    Image* mid = MakeImage("middle", middle, {0, 0}, {500, 500});
    Recorded(mid, journal);
    Image* topImg = MakeImage("top", top, {0, 0}, {500, 500});
    Recorded(topImg, journal);

    Tap(kCentre);
    auto* group = topImg->gameObject()->AddComponent<CanvasGroup>();
    // The group lets touches pass through everything on its object, while the button itself stays
    // enabled. The next step does the same for a single graphic through raycastTarget.
    group->blocksRaycasts = false;
    Tap(kCentre);
    mid->raycastTarget = false;
    Tap(kCentre);
    // A tap reports down, up and then click; the release always comes before the click.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"top:down", "top:up", "top:click", "middle:down", "middle:up",
                                        "middle:click", "bottom:down", "bottom:up", "bottom:click"}));

    // The top and middle canvases still let touches through, so the new pair on the bottom canvas
    // is reached. Both lie over the old bottom button, which must stay silent.
    journal.clear();
    Image* first = MakeImage("first", bottom, {0, 0}, {200, 200});
    Recorded(first, journal);
    Recorded(MakeImage("second", bottom, {0, 0}, {200, 200}), journal);
    Tap(kCentre);
    // Changes sibling order alone; the next tap must follow it without any rectangle having moved.
    first->transform()->SetAsLastSibling();
    Tap(kCentre);
    EXPECT_EQ(journal, (std::vector<std::string>{"second:down", "second:up", "second:click", "first:down",
                                                 "first:up", "first:click"}));
}

TEST_F(UiTouch, NonInteractableGroupStillBlocksTheTouch) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Recorded(MakeImage("under", canvas, {0, 0}, {500, 500}), journal);
    Image* over = MakeImage("over", canvas, {0, 0}, {500, 500});
    Recorded(over, journal);
    // Interactable and blocksRaycasts are separate: this one leaves the image in the way of the
    // touch but stops its button from reacting, so neither button hears the tap.
    over->gameObject()->AddComponent<CanvasGroup>()->interactable = false;
    Tap(kCentre);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(EventSystem::IsPointerOverUI(kCentre));
    // A point outside both images, which shows that the check above did not pass merely because a
    // canvas exists.
    EXPECT_FALSE(EventSystem::IsPointerOverUI(Vector2{10, 10}));
}

// The UI root is a plain object (no rectangle) above the canvases; what is on it is looked up
// once and remembered, so hit tests must follow every change of its components.
TEST_F(UiTouch, HitTestsFollowComponentChangesOnAPlainObjectAboveTheCanvas) {
    GameObject* root = GameObject::Create("UIRoot");
    Canvas* canvas = MakeCanvas("Canvas", 0);
    canvas->transform()->SetParent(root->transform());
    MakeImage("image", canvas, {0, 0}, {500, 500});
    // This hit test runs before the root has a group, so the lookup has already remembered that
    // there is none when the next lines add one.
    ASSERT_TRUE(EventSystem::IsPointerOverUI(kCentre));

    auto* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI(kCentre));
    // Tested twice: in the same frame, when the group must already have stopped counting, and
    // after a Step, when the frame's own cleanup has run.
    Object::Destroy(group);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(kCentre));
    Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(kCentre));

    // A canvas on the root takes the one below into its own slot and gets a rectangle of its
    // own (after the Transform and the canvas, not in the usual place).
    root->AddComponent<Canvas>();
    // Now nested, the canvas is no longer fitted to the screen as a root would be, so it has to be
    // stretched over its new parent to keep the image under the centre.
    canvas->GetComponent<RectTransform>()->Stretch();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(kCentre));
    ASSERT_NE(RectTransform::Of(root), nullptr);
    EXPECT_FALSE(canvas->isRootCanvas());
    // The same change as before, but now the root carries a canvas and a rectangle too, so the
    // remembered components have to be found in a different arrangement.
    root->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::IsPointerOverUI(kCentre));
}

// Button and scroll view compete for one press. A wobble of 5 pixels is still a click, while 15 is
// enough to hand the press to the scroll view.
TEST_F(UiTouch, ClickNeedsReleaseOverTheSameWidgetWithoutDrag) {
    struct Case {
        const char* name;
        std::vector<Vector2> moves; // after the press at the centre
        Vector2 release;
        bool click;
        bool dragged;
    };
    const Case cases[] = {
        {"tap", {}, kCentre, true, false},
        {"small wobble", {kCentre + Vector2{0, 5}}, kCentre + Vector2{0, 5}, true, false},
        {"drag", {kCentre + Vector2{0, 15}, kCentre + Vector2{0, 40}}, kCentre + Vector2{0, 40}, false, true},
        {"release outside", {}, {1000, 100}, false, false},
    };
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* view = MakeImage("View", canvas, {0, 0}, {800, 800});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    // Nothing pulls the content back, so after a drag its offset stays and can be read once the
    // finger is up.
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    RectTransform* content = MakeRect("Content", view, {0, 0}, {800, 2000});
    scroll->content = content;
    Recorded(MakeImage("btn", content, {0, 0}, {300, 300}), journal);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        // The drag case leaves the content moved, and the button with it; without this reset the
        // next press would miss the button's centre.
        content->SetAnchoredPosition({0, 0});
        Down(kCentre);
        for (Vector2 m : c.moves)
            Move(m);
        Up(c.release);
        bool clicked = std::find(journal.begin(), journal.end(), "btn:click") != journal.end();
        EXPECT_EQ(clicked, c.click);
        // The drags in the table are vertical, so y alone tells whether the content moved.
        EXPECT_EQ(content->anchoredPosition().y != 0, c.dragged);
        // The press is always released, clicked or not.
        EXPECT_EQ(journal.front(), "btn:down");
        // Second in the journal for each case, a drag included, so a button cannot stay pressed
        // when the scroll view takes over.
        EXPECT_EQ(journal[1], "btn:up");
    }
}

// The cool-down works by switching off the button's hit graphic, so a panel hidden in that time
// must not leave the button dead when it returns.
TEST_F(UiTouch, ButtonCooldownBlocksRepeatClicksAndSurvivesAHiddenPanel) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    GameObject* panel = MakeRect("Panel", canvas, {0, 0}, {600, 600})->gameObject();
    Image* img = MakeImage("Btn", panel->GetComponent<RectTransform>(), {0, 0}, {200, 200});
    auto* btn = img->gameObject()->AddComponent<UIButton>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    std::vector<std::string> sounds;
    // A static hook holding a reference to a local list, so it has to be cleared before the test
    // returns. The checks here are EXPECTs, which let the test run on to that line.
    UIButton::clickSoundHook = [&](const std::string& s) { sounds.push_back(s); };

    Tap(kCentre);
    Tap(kCentre); // within 0.5 s: the hit graphic is off, so nothing is hit
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(img->raycastTarget);
    EXPECT_EQ(btn->btnSound(), "ButtonSound");

    panel->SetActive(false); // the panel closes right after the click
    // Longer than the 0.5 s cool-down, and spent with the panel inactive, so the timer has to run
    // without the button being active.
    StepSeconds(0.6f);
    panel->SetActive(true);
    EXPECT_TRUE(img->raycastTarget);
    Tap(kCentre);
    EXPECT_EQ(clicks, 2);

    btn->SetBtnSound("Coin", true);
    btn->SetCDTimer(0);
    // The tap above started a cool-down under the old timer; it has to run out before the next tap
    // can land.
    StepSeconds(0.6f);
    Tap(kCentre);
    btn->SetBtnNeedSound(false);
    // With the timer at 0 this tap may follow at once. It counts as the fourth click but plays
    // nothing, which is why three sounds are expected.
    Tap(kCentre);
    EXPECT_EQ(clicks, 4);
    EXPECT_EQ(sounds, (std::vector<std::string>{"ButtonSound", "ButtonSound", "Coin"}));
    UIButton::clickSoundHook = nullptr;
}

TEST_F(UiTouch, ButtonWithoutHitGraphicWarnsAndDestroyedButtonDropsItsCooldown) {
    // Must exist before the click, since the warning is logged during it.
    LogCapture log;
    GameObject* go = GameObject::Create("Bare");
    auto* btn = go->AddComponent<UIButton>();
    btn->Click();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, {"按钮的碰撞检测图片为空，可能导致按钮CD控制失败"}));
    auto& ui = engine->System<UiSystem>();
    // The cool-down is kept by the UI system and starts even when there is no graphic to switch
    // off, so it needs its own cleanup once the button is gone.
    EXPECT_TRUE(ui.HasCooldown(btn));
    Object::Destroy(go);
    Step();
    // Well past the 0.5 s cool-down, so the entry of the destroyed button has come due by the time
    // it is looked up.
    StepSeconds(1);
    EXPECT_FALSE(ui.HasCooldown(btn));
}

TEST_F(UiTouch, ToggleGroupKeepsExactlyOneOn) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    auto* group = canvas->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<Image*> checks;
    for (int i = 0; i < 3; ++i) {
        // Centres at x -300, 0 and 300 with a width of 200, so the toggles do not overlap and a
        // tap at the centre hits the second one alone.
        Image* bg = MakeImage("Tog", canvas, {-300.0f + 300.0f * static_cast<float>(i), 0}, {200, 200});
        Image* check = MakeImage("Check", bg, {0, 0}, {50, 50});
        // The check mark lies over the middle of its toggle and would otherwise take the tap in
        // place of the background.
        check->raycastTarget = false;
        auto* t = bg->gameObject()->AddComponent<Toggle>();
        t->graphic = check;
        t->SetGroup(group);
        toggles.push_back(t);
        checks.push_back(check);
    }
    Step(); // the group's Start turns the first one on
    // One character per toggle, checking the value and its check mark together: 1 is on and shown,
    // 0 is off and hidden, ? is on without its mark, and ! is off with the mark still showing.
    auto state = [&] {
        std::string s;
        for (size_t i = 0; i < toggles.size(); ++i)
            s += toggles[i]->isOn() ? (checks[i]->enabled() ? '1' : '?') : (checks[i]->enabled() ? '!' : '0');
        return s;
    };
    EXPECT_EQ(state(), "100");
    Tap(kCentre); // the second toggle sits in the middle
    EXPECT_EQ(state(), "010");
    Tap(kCentre); // the last one on cannot be switched off
    EXPECT_EQ(state(), "010");
    // Lifts the rule for switching the last one off, but not the one against two being on, as the
    // calls from code below show.
    group->allowSwitchOff = true;
    Tap(kCentre);
    EXPECT_EQ(state(), "000");
    // Set from code, not by a tap: turning on the first must turn the third off again.
    toggles[2]->SetIsOn(true);
    toggles[0]->SetIsOn(true);
    EXPECT_EQ(state(), "100");
}

// With the content hung from the view's top edge, y runs from 0 to 1000 - 400 = 600, the hidden
// part of the content.
TEST_F(UiTouch, ScrollContentStaysClampedToTheViewport) {
    Canvas* canvas = MakeCanvas("Canvas", 0);
    Image* view = MakeImage("View", canvas, {0, 0}, {400, 400});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    RectTransform* content = MakeRect("Content", view, {0, 0}, {400, 1000});
    content->SetAnchorMin({0.5f, 1});
    content->SetAnchorMax({0.5f, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition({0, 0}); // top edges together
    scroll->content = content;

    // Moves in two steps, so the drag is under way before the final position arrives. The first
    // drag must still scroll the full 300, with nothing lost to the distance that starts a drag.
    auto drag = [&](Vector2 by) {
        Down(kCentre);
        Move(kCentre + by * 0.5f);
        Move(kCentre + by);
        Up(kCentre + by);
    };
    drag({50, 300});
    EXPECT_FLOAT_EQ(content->anchoredPosition().x, 0); // horizontal scrolling is off
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 300);
    // From 300 this would reach 1300, and the next drag would go to -1400; each must stop at its
    // end of the range.
    drag({0, 1000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 600); // bottom edges together
    drag({0, -2000});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);

    // Now 200 - 400 is negative, so there is nothing to scroll and the range shrinks to 0, not to
    // a negative offset.
    content->SetSizeDelta({400, 200}); // shorter than the view: stays at its top
    drag({0, 150});
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 0);
}
