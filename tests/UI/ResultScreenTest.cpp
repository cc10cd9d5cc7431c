// Results and rewards: the payout on a win and a loss, the multiplied payout truncated, gift
// progress figures and the bar's run to full, the needle's segment steps, the start reward's
// figure, and the coin flight with its pooled icons.
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIText.h"
#include "ScreenFixture.h"
#include "UI/FlyCoinUI.h"
#include "UI/GameBaseUI.h"
#include "UI/GameOverUI.h"
#include "UI/RewardUI.h"

#include <cmath>

namespace {

class ResultScreenTest : public ScreenFixture {
protected:
    std::string Text(const char* panel, const std::string& path) {
        GameObject* g = Widget(panel, path);
        UIText* t = g ? g->GetComponent<UIText>() : nullptr;
        return t ? t->text() : "(none)";
    }
    LotteryRotate* Needle() {
        return Widget("GameOverUI", "Content/ContentWin/LotteryObj")->GetComponent<LotteryRotate>();
    }
    FlyCoinUI* Fly() { return dynamic_cast<FlyCoinUI*>(UIManager::Instance().GetUIByName("FlyCoinUI")); }
    int ActiveIcons() {
        int n = 0;
        if (GameObject* v = UIManager::Instance().GetViewByName("FlyCoinUI"))
            for (int i = 0; i < v->transform()->childCount(); ++i) {
                GameObject* c = v->transform()->GetChild(i)->gameObject();
                n += c->name != "To" && c->name != "Content" && c->activeSelf() ? 1 : 0; // flying icons
            }
        return n;
    }
};

struct PayoutCase {
    bool win;
    int sceneLevel;
    float multiplier; // 0: take the plain reward
    int paid;
};

TEST_F(ResultScreenTest, PaysTheLevelsCoinsOnWinAndLossAndTruncatesTheMultiple) {
    const PayoutCase cases[] = {
        {true, 3, 0, 30},     // 10 per level on a win
        {false, 3, 0, 15},    // 5 per level on a loss
        {false, 5, 2.5f, 62}, // 25 x 2.5 = 62.5 pays 62
        {true, 4, 3, 120},
    };
    PlayerData& pd = PlayerData::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sceneLevel) + (c.win ? " win" : " loss"));
        WaitLoaded(); // the previous case moved on to a level load
        pd.SceneLevel.SetValue(c.sceneLevel);
        // The next gift counts as opened: no gift progress in the way.
        auto* shop = ConfigManger::Instance().GetConfig<Config::ShopDataConfig>();
        const Config::ShopData* next = shop ? shop->GeNextUnlockWeapon(c.sceneLevel) : nullptr;
        pd.LastGiftOpen.SetValue(next ? next->UnlockLevel : 0);
        pd.Gold.SetValue(0);
        auto* bar = dynamic_cast<GameBaseUI*>(UIManager::Instance().GetUIByName("GameBaseUI"));
        ASSERT_NE(bar, nullptr);
        bar->ShowCoin(0); // the store was written directly, without "UPDATE_COIN"
        Frames(2);
        UIManager::Instance().ShowGameUI("GameOverUI", {c.win, c.sceneLevel});
        Frames(1);
        EXPECT_TRUE(Active("GameOverUI", c.win ? "Content/Title/Win" : "Content/Title/Fail"));
        EXPECT_FALSE(Active("GameOverUI", c.win ? "Content/Title/Fail" : "Content/Title/Win"));
        if (c.multiplier > 0) Needle()->_lotteryItems[0].MultiCount = c.multiplier;
        Tap("GameOverUI", "Content/Upgrade/BtnNext");
        ASSERT_TRUE(Active("GameOverUI", "Content/ContentWin/BtnOne"));
        EXPECT_FALSE(Active("GameOverUI", "Content/ContentWin/Gift"));
        if (c.multiplier > 0) {
            EXPECT_EQ(Text("GameOverUI", "Content/ContentWin/BtnMultip/TextMultipNum"),
                      std::to_string(c.paid));
            Tap("GameOverUI", "Content/ContentWin/BtnMultip");
            EXPECT_EQ(pd.Gold.GetValue(), 0);
            WatchVideo();
        } else {
            Tap("GameOverUI", "Content/ContentWin/BtnOne");
        }
        EXPECT_EQ(pd.Gold.GetValue(), c.paid);
        // The bar counts the coins up as they land, drawn over the results' dim overlay meanwhile:
        // five icons, the first landing 1.783 s after the award, one every 0.1 s.
        EXPECT_EQ(Text("GameBaseUI", "Top/Coin/CoinNum"), "0") << "nothing landed yet";
        EXPECT_TRUE(bar->raised());
        Seconds(1.783f + 0.2f);
        EXPECT_GT(bar->shownCoin(), 0);
        EXPECT_LT(bar->shownCoin(), c.paid);
        Seconds(0.3f);
        EXPECT_EQ(Text("GameBaseUI", "Top/Coin/CoinNum"), std::to_string(c.paid));
        EXPECT_FALSE(bar->raised());
        Seconds(FlyCoinUI::AllFlyTime() + 0.2f - (1.783f + 0.5f));
        EXPECT_FALSE(Showing("GameOverUI"));
        EXPECT_EQ(pd.Gold.GetValue(), c.paid); // paid once
    }
}

TEST_F(ResultScreenTest, AFailedVideoLeavesTheRewardPageUsable) {
    host->SetAnswer("isReadyRewardVideo", "false");
    PlayerData::Instance().SceneLevel.SetValue(2);
    UIManager::Instance().ShowGameUI("GameOverUI", {false, 2});
    Tap("GameOverUI", "Content/Upgrade/BtnNext");
    Tap("GameOverUI", "Content/ContentWin/BtnMultip");
    EXPECT_FALSE(Needle()->isPlaying()); // frozen on the multiplier that was shown
    EXPECT_TRUE(Widget("GameOverUI", "Content/ContentWin/BtnOne")->GetComponent<UIButton>()->interactable);
    EXPECT_TRUE(Widget("GameOverUI", "Content/ContentWin/BtnMultip")->GetComponent<UIButton>()->interactable);
    Tap("GameOverUI", "Content/ContentWin/BtnOne");
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 10);
}

struct GiftCase {
    int last, unlock, level;
    float p, q;
};

TEST_F(ResultScreenTest, GiftProgressFigures) {
    const GiftCase cases[] = {
        {0, 10, 5, 0.5f, 0.4f},
        {0, 100, 99, 1, 0.98f}, // 99 % counts as complete
        {0, 100, 98, 0.98f, 0.97f},
        {4, 8, 5, 0.25f, 0}, // first level after an opened gift: from an empty bar
        {2, 6, 6, 1, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.last) + "->" + std::to_string(c.unlock) + " at " +
                     std::to_string(c.level));
        const auto f = GameOverUI::GiftProgressOf(c.last, c.unlock, c.level);
        EXPECT_FLOAT_EQ(f.p, c.p);
        EXPECT_FLOAT_EQ(f.q, c.q);
    }
    EXPECT_EQ(GameOverUI::Multiplied(25, 2.5f), 62);
    EXPECT_EQ(GameOverUI::Multiplied(10, 1.1f), 11);
}

TEST_F(ResultScreenTest, AWonGiftRunsTheBarToFullAndRemembersTheLevel) {
    PlayerData& pd = PlayerData::Instance();
    auto* shop = ConfigManger::Instance().GetConfig<Config::ShopDataConfig>();
    ASSERT_NE(shop, nullptr);
    const Config::ShopData* next = shop->GeNextUnlockWeapon(2);
    ASSERT_NE(next, nullptr);
    pd.LastGiftOpen.SetValue(next->UnlockLevel - 2);
    pd.SceneLevel.SetValue(next->UnlockLevel);
    const int level = next->UnlockLevel; // the run reaches the unlock level: p = 1, q = 0.5
    UIManager::Instance().ShowGameUI("GameOverUI", {true, level});
    Tap("GameOverUI", "Content/Upgrade/BtnNext");
    ASSERT_TRUE(Active("GameOverUI", "Content/ContentWin/Gift"));
    EXPECT_FALSE(Active("GameOverUI", "Content/ContentWin/BtnMultip")); // buttons wait for the bar
    EXPECT_EQ(Text("GameOverUI", "Content/ContentWin/Gift/TextGiftProgress"), "50%");
    Image* bar = Widget("GameOverUI", "Content/ContentWin/Gift/GiftProgress")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.5f);
    // The bar under the percentage fills the same share of its track.
    auto* track = Widget("GameOverUI", "Content/ContentWin/Gift/GiftBar")->GetComponent<RectTransform>();
    auto* fill = Widget("GameOverUI", "Content/ContentWin/Gift/GiftBar/Fill")->GetComponent<RectTransform>();
    const float room = track->sizeDelta().x - 2 * fill->anchoredPosition().x;
    EXPECT_NEAR(fill->sizeDelta().x, room * 0.5f, 1);
    Seconds(3.2f);
    EXPECT_EQ(Text("GameOverUI", "Content/ContentWin/Gift/TextGiftProgress"), "100%");
    EXPECT_NEAR(bar->fillAmount(), 0, 1e-4);
    EXPECT_NEAR(fill->sizeDelta().x, room, 1);
    EXPECT_TRUE(fill->gameObject()->activeSelf());
    EXPECT_EQ(pd.LastGiftOpen.GetValue(), level);
    EXPECT_TRUE(Active("GameOverUI", "Content/ContentWin/BtnMultip"));
    EXPECT_TRUE(Needle()->isPlaying());

    // The same level again: the gift is not offered twice.
    UIManager::Instance().CloseGameUI("GameOverUI");
    Frames(1);
    UIManager::Instance().ShowGameUI("GameOverUI", {true, level});
    Tap("GameOverUI", "Content/Upgrade/BtnNext");
    EXPECT_FALSE(Active("GameOverUI", "Content/ContentWin/Gift"));
}

struct StepCase {
    int index;
    float z;
    int next;
};

TEST_F(ResultScreenTest, TheNeedleStepsOneSegmentTowardItsAngle) {
    const std::vector<LotteryItem> items = {{{32, 15}, 2}, {{15, 5}, 3}, {{5, -5}, 5}, {{-5, -32}, 2}};
    const StepCase cases[] = {
        {2, 10, 1},              // above the segment: the previous one
        {2, -10, 3},             // below: the next one
        {2, 0, 2},   {2, 30, 1}, // one step per frame, however far
        {0, 40, 0},              // stays within the list
        {3, -40, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LotteryRotate::StepIndex(items, c.index, c.z), c.next) << c.index << " at " << c.z;
    EXPECT_FLOAT_EQ(LotteryRotate::WindowAngle(350), -10);
    EXPECT_FLOAT_EQ(LotteryRotate::WindowAngle(-350), 10);
    EXPECT_FLOAT_EQ(LotteryRotate::WindowAngle(20), 20);

    // The swinging needle reports each segment it enters.
    PlayerData::Instance().SceneLevel.SetValue(2);
    UIManager::Instance().ShowGameUI("GameOverUI", {false, 2});
    Tap("GameOverUI", "Content/Upgrade/BtnNext");
    std::vector<int> seen;
    for (int f = 0; f < 70; ++f) {
        Frames(1);
        if (seen.empty() || seen.back() != Needle()->curIndex()) seen.push_back(Needle()->curIndex());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(Text("GameOverUI", "Content/ContentWin/BtnMultip/MultipBG/TextMultip"),
              "×" + std::to_string(static_cast<int>(Needle()->_lotteryItems[4].MultiCount)));
}

TEST_F(ResultScreenTest, CoinsFlyTheirIconsAndReuseThemOnTheNextFlight) {
    GameObject* from = Widget("GameBaseUI", "Top/Coin/CoinNum");
    // 100 coins or more fly ten icons (5 to 99 fly five; fewer, one icon each).
    FlyCoinUI::ShowFlyOneCoin(from->transform(), GameBaseUI::CoinTarget(), FlyCoinUI::SprCoin(), 100, nullptr,
                              nullptr);
    ASSERT_NE(Fly(), nullptr);
    EXPECT_FLOAT_EQ(FlyCoinUI::AllFlyTime(), 10 * 0.1f + 1.3f);
    EXPECT_EQ(Fly()->flyCount(), 1);
    EXPECT_TRUE(Fly()->toObject()->activeSelf());
    Seconds(1.05f);
    EXPECT_EQ(ActiveIcons(), 10);
    EXPECT_EQ(Fly()->pooledIconsMade(), 10);
    Seconds(2.0f);
    EXPECT_EQ(ActiveIcons(), 0);
    EXPECT_EQ(Fly()->cachedIcons(), 10u);
    EXPECT_EQ(Fly()->flyCount(), 0);
    EXPECT_FALSE(Fly()->toObject()->activeSelf());

    FlyCoinUI::ShowFlyOneCoin(from->transform(), GameBaseUI::CoinTarget(), FlyCoinUI::SprCoin(), 4, nullptr,
                              nullptr);
    Seconds(0.6f);
    EXPECT_EQ(ActiveIcons(), 4);
    EXPECT_EQ(Fly()->pooledIconsMade(), 10); // taken from the reuse queue
    EXPECT_EQ(Fly()->cachedIcons(), 6u);
}

TEST_F(ResultScreenTest, RewardScreenScalesTheSkinToItsBox) {
    UIManager::Instance().ShowGameUI("RewardUI", {uint32_t{201}});
    Frames(1);
    Image* icon = Widget("RewardUI", "Content/BG/Skin/SkinIcon")->GetComponent<Image>();
    EXPECT_NE(icon->sprite().find("Icon_Skin_201"), std::string::npos);
    EXPECT_FLOAT_EQ(icon->transform()->localScale().x, 2); // 530 / 128 is capped at 2
    Tap("RewardUI", "Content/BG/BtnClose");
    EXPECT_EQ(dynamic_cast<RewardUI*>(UIManager::Instance().GetUIByName("RewardUI"))->SkinID, 0u);
}

} // namespace
