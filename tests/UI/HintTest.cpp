// Hints: text parsing, one line on screen at a time, the display time, line reuse, and the
// loading screen's one-second minimum.
#include "Support/GameUiFixture.h"
#include "UI/HintManager.h"
#include "UI/HintUI.h"

#include <gtest/gtest.h>

namespace {

// Fewer than two hashes leave the whole text as the info, so "one#hash" is not split. Otherwise
// everything between the outer hashes is the icon name, inner hashes included: "a#b#c#d" gives
// "a", "b#c" and "d".
TEST(HintData, SplitsAtTheFirstAndLastHash) {
    struct Case {
        const char* text;
        const char* info;
        const char* icon;
        const char* info2;
    } cases[] = {
        {"资金不足", "资金不足", "", ""},     {"Saved#coin#+100", "Saved", "coin", "+100"},
        {"one#hash", "one#hash", "", ""},     {"a#b#c#d", "a", "b#c", "d"},
        {"Saved#coin#", "Saved", "coin", ""}, {"##", "", "", ""},
    };
    for (const Case& c : cases) {
        HintData d = HintData::Parse(c.text);
        EXPECT_EQ(d.info, c.info) << c.text;
        EXPECT_EQ(d.iconName, c.icon) << c.text;
        EXPECT_EQ(d.info2, c.info2) << c.text;
    }
}

class HintTest : public GameUiFixture {
protected:
    HintUI* Panel() { return static_cast<HintUI*>(UIManager::Instance().GetUIByName(HintUI::NAME)); }
    // Counts the line objects under the panel's content, including hidden ones waiting for reuse,
    // so an unchanged count means no new line was made.
    int LineObjects() {
        return UIManager::Instance()
            .GetViewByName(HintUI::NAME)
            ->transform()
            ->Find("BG/Content")
            ->childCount();
    }
};

TEST_F(HintTest, AHintShowsOneCentredLineThatLeavesAfterTwoSeconds) {
    HintManager::Instance().ShowHint("Saved#coin#+100");
    ASSERT_TRUE(UIManager::Instance().IsTheUIShowing(HintUI::NAME));
    auto lines = Panel()->hintItems();
    ASSERT_EQ(lines.size(), 1u);
    HintItem* line = lines[0];
    EXPECT_EQ(line->Txt_info->text(), "Saved");
    EXPECT_EQ(line->Txt_info2->text(), "+100");
    EXPECT_TRUE(line->Img_ItemIcon->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(line->transform()->localPosition().y, -70);
    EXPECT_LT(line->Txt_info->transform()->localPosition().x, 0); // shifted left by half the icon and text
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(line->Txt_info->color.a, 1);

    // Brackets the two-second display: at 1.9 s in total the line is still up, at 2.1 s it has
    // ended, and by 2.5 s it has finished leaving and is hidden.
    Seconds(1.7f);
    EXPECT_FALSE(line->isEnd);
    Seconds(0.2f);
    EXPECT_TRUE(line->isEnd);
    Seconds(0.4f);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    EXPECT_TRUE(Panel()->hintItems().empty());
    // The finished line moves from the shown list to the reuse queue.
    EXPECT_EQ(Panel()->recoveryCount(), 1);
}

// With the time scale at 0, scaled time stands still, so the fade-in, the display time and the
// exit must all run on unscaled time for this to pass.
TEST_F(HintTest, AHintShowsAndLeavesWhileTheGameIsPaused) {
    // The skill choice freezes the game; a failed video's hint must still be read.
    Time::timeScale = 0;
    HintManager::Instance().ShowHint("广告未观看完成");
    HintItem* line = Panel()->hintItems().at(0);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(line->Txt_info->color.a, 1);
    EXPECT_FLOAT_EQ(line->Img_BG->color.a, 1);
    Seconds(2.0f);
    EXPECT_TRUE(line->isEnd);
    Seconds(0.4f);
    EXPECT_FALSE(line->gameObject()->activeSelf());
    // The time scale is global state, so it is put back for whatever runs next.
    Time::timeScale = 1;
}

TEST_F(HintTest, ANewHintPushesTheOldOneOutAndLinesAreReused) {
    HintManager::Instance().ShowHint("first");
    HintItem* first = Panel()->hintItems()[0];
    // A text without hashes names no icon, so the icon object is hidden.
    EXPECT_FALSE(first->Img_ItemIcon->gameObject()->activeSelf());
    HintManager::Instance().ShowHint("second");
    auto lines = Panel()->hintItems();
    ASSERT_EQ(lines.size(), 1u);
    // The first line is still on its way out and not yet free for reuse, so the second hint needs
    // an object of its own.
    EXPECT_NE(lines[0], first);
    EXPECT_EQ(lines[0]->Txt_info->text(), "second");
    // Being pushed out ends a line at once, without waiting for its two seconds.
    EXPECT_TRUE(first->isEnd);
    // Taken once both lines exist; the third hint must not raise it.
    const int made = LineObjects();

    Seconds(0.4f); // the first line has floated away into the reuse queue
    HintManager::Instance().ShowHint("third");
    EXPECT_EQ(Panel()->hintItems()[0], first);
    EXPECT_EQ(first->Txt_info->text(), "third");
    EXPECT_EQ(LineObjects(), made); // no new line object
}

TEST_F(HintTest, LoadingStaysUpAtLeastOneSecond) {
    // The minimum counts from ShowLoading, so an early close waits for the rest: closing at 0.3 s
    // leaves 0.7 s. That case is checked at 0.95 s, still open, and at 1.05 s, closed.
    struct Case {
        float closeAfter;  // seconds between ShowLoading and CloseLoading
        float closedAfter; // further seconds until it is closed
    } cases[] = {{0.3f, 0.7f}, {2.0f, 0.0f}};
    for (const Case& c : cases) {
        HintManager::Instance().ShowLoading();
        ASSERT_TRUE(UIManager::Instance().IsTheUIShowing("LoadingUI"));
        Seconds(c.closeAfter);
        // A count rather than a flag, so a callback that ran twice would fail too.
        int closed = 0;
        HintManager::Instance().CloseLoading([&] { ++closed; });
        if (c.closedAfter > 0) {
            Seconds(c.closedAfter - 0.05f);
            EXPECT_EQ(closed, 0) << c.closeAfter;
            EXPECT_TRUE(UIManager::Instance().IsTheUIShowing("LoadingUI"));
            Seconds(0.1f);
        }
        // In the 2.0 s case no frame runs after CloseLoading, so the panel must close and the
        // callback must fire within the call itself.
        EXPECT_EQ(closed, 1) << c.closeAfter;
        EXPECT_FALSE(UIManager::Instance().IsTheUIShowing("LoadingUI"));
    }
}

} // namespace
