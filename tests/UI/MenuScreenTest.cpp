// Main menu: upgrade prices and the ad badge by level and coins, buying with coins and by
// video through taps, and the upgrade groups kept from first-level players.
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/UIText.h"
#include "ScreenFixture.h"
#include "UI/MenuUI.h"

namespace {

class MenuScreenTest : public ScreenFixture {
protected:
    // The menu shown afresh, so it reads the profile as it stands now.
    void ShowMenu() {
        UIManager::Instance().CloseGameUI("MenuUI");
        UIManager::Instance().ShowGameUI("MenuUI");
        Frames(1);
    }
    UpgradeGroup* Group(const char* path) {
        GameObject* g = Widget("MenuUI", path);
        return g ? g->GetComponent<UpgradeGroup>() : nullptr;
    }
    std::string Text(const std::string& path) {
        GameObject* g = Widget("MenuUI", path);
        UIText* t = g ? g->GetComponent<UIText>() : nullptr;
        return t ? t->text() : "(none)";
    }
    float GrayAlpha(const std::string& group) {
        GameObject* g = Widget("MenuUI", group + "/Gray");
        return g ? g->GetComponent<CanvasGroup>()->alpha : -1;
    }
};

struct PriceCase {
    const char* group; // "FireRate" or "Damage"
    int lv;
    int coins;
    bool adTaken; // a video upgrade of this group already taken on the current level
    const char* price;
    bool adBadge;
    float gray;
};

TEST_F(MenuScreenTest, PricesAndTheAdBadgeFollowLevelAndCoins) {
    const PriceCase cases[] = {
        {"FireRate", 1, 70, false, "70", false, 0},
        {"FireRate", 2, 93, false, "94", true, 0}, // short of coins: the video offer, overlay cleared
        {"FireRate", 3, 0, true, "127", false, 1}, // offer used on this level: grey instead
        {"FireRate", 10, 5000, false, "1042", false, 0},
        {"FireRate", 30, 0, true, "421480", false, 1},
        {"FireRate", 31, 0, true, "500000", false, 1},
        {"FireRate", 149, 500000, false, "500000", false, 0},
        {"FireRate", 150, 9999999, false, "已满级", false, 1}, // the top: no price, no offer
        {"Damage", 7, 209, true, "210", true, 0},              // damage always offers the video
        {"Damage", 2000, 0, false, "已满级", false, 1},
    };
    PlayerData& pd = PlayerData::Instance();
    pd.SceneLevel.SetValue(5);
    ShowMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " lv " + std::to_string(c.lv) + " coins " +
                     std::to_string(c.coins));
        const bool fire = std::string(c.group) == "FireRate";
        pd.UpgradeLvADFireRate.SetValue(0);
        if (c.adTaken) pd.UseAdUpgrade(fire ? EUpgradeGroupType::FireRate : EUpgradeGroupType::Damage);
        pd.Gold.SetValue(c.coins);
        MessageCenter::SendMessage(fire ? MessageID::UPDATE_FIRERATE_LV : MessageID::UPDATE_DAMAGE_LV, c.lv);
        const std::string base = std::string("Center/Upgrade/") + c.group;
        EXPECT_EQ(Text(base + "/Cost/Txt"), c.price);
        EXPECT_EQ(Text(base + "/Lv"), "等级\n" + std::to_string(c.lv));
        EXPECT_EQ(Active("MenuUI", base + "/Ad"), c.adBadge);
        EXPECT_EQ(Active("MenuUI", base + "/Cost"), !c.adBadge);
        EXPECT_EQ(GrayAlpha(base), c.gray);
    }
}

TEST_F(MenuScreenTest, TapsBuyWithCoinsThenWithAVideoWhenCoinsRunShort) {
    PlayerData& pd = PlayerData::Instance();
    pd.SceneLevel.SetValue(2);
    pd.FireRateLv.SetValue(1);
    pd.Gold.SetValue(100);
    ShowMenu();

    Tap("MenuUI", "Center/Upgrade/FireRate");
    EXPECT_EQ(pd.Gold.GetValue(), 30);
    EXPECT_EQ(pd.FireRateLv.GetValue(), 2);
    EXPECT_EQ(Text("Center/Upgrade/FireRate/Cost/Txt"), "94");
    EXPECT_EQ(Group("Center/Upgrade/FireRate")->lastUpgradeType(), UpgradeGroup::EUpgradeType::Coin);
    ASSERT_TRUE(Active("MenuUI", "Center/Upgrade/FireRate/Ad")); // 30 coins do not pay 94

    Tap("MenuUI", "Center/Upgrade/FireRate");
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 1);
    EXPECT_EQ(pd.FireRateLv.GetValue(), 2); // nothing before the video is watched
    WatchVideo();
    EXPECT_EQ(pd.FireRateLv.GetValue(), 3);
    EXPECT_EQ(pd.Gold.GetValue(), 30);
    // One video upgrade per level: the group turns grey.
    EXPECT_FALSE(Active("MenuUI", "Center/Upgrade/FireRate/Ad"));
    EXPECT_EQ(GrayAlpha("Center/Upgrade/FireRate"), 1);

    Tap("MenuUI", "Center/Upgrade/FireRate");
    EXPECT_EQ(pd.FireRateLv.GetValue(), 3); // short of coins: a hint, nothing bought
    EXPECT_EQ(pd.Gold.GetValue(), 30);
    EXPECT_EQ(host->CountCalls("loadAndShowRewardVideoAD"), 1);
}

TEST_F(MenuScreenTest, UpgradesAppearFromTheSecondLevel) {
    for (int level : {1, 2}) {
        SCOPED_TRACE(level);
        PlayerData::Instance().SceneLevel.SetValue(level);
        ShowMenu();
        EXPECT_EQ(Active("MenuUI", "Center/Upgrade/FireRate"), level >= 2);
        EXPECT_EQ(Active("MenuUI", "Center/Upgrade/Damage"), level >= 2);
        EXPECT_TRUE(Showing("GameBaseUI")); // the coin bar comes with the menu
    }
}

TEST_F(MenuScreenTest, StartClosesTheMenuForTheStartReward) {
    LevelManager::Instance().LevelID.SetValue(7);
    ShowMenu();
    EXPECT_EQ(Widget("MenuUI", "Top/Level/Level/TextLevel")->GetComponent<UIText>()->text(), "关卡7");
    Tap("MenuUI", "ClickStart");
    EXPECT_FALSE(Showing("MenuUI"));
    EXPECT_TRUE(Showing("StartGameAwardUI"));
}

} // namespace

namespace {

TEST_F(MenuScreenTest, TheStartRewardStartsTheRunOnceWhateverIsPressedWhileItCloses) {
    ShowMenu();
    Tap("MenuUI", "ClickStart");
    Seconds(0.4f);
    host->ClearCalls();
    Tap("StartGameAwardUI", "BG/Close");
    ASSERT_TRUE(Showing("StartGameAwardUI")); // still shrinking away
    Widget("StartGameAwardUI", "BG/AdGet")->GetComponent<UIButton>()->Click();
    WatchVideo();
    Seconds(0.5f);
    EXPECT_EQ(host->CountCalls("startLevel"), 1);
    EXPECT_FALSE(Showing("StartGameAwardUI"));
    EXPECT_TRUE(Showing("GameUI"));
}

} // namespace
