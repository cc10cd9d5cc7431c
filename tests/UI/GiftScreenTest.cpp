// The level gift: a full bar opens the gift panel with the next unlocked item, handed over
// for a watched video and not for a decline; a bar that fills twice in one launch opens it
// twice; a gift whose panel cannot open stays due; the won level then opens the box round.
#include "DailyFixture.h"
#include "Player/SkinManager.h"
#include "Support/LogCapture.h"

namespace {

class GiftScreenTest : public DailyFixture {
protected:
    // Wins `level` with the gift bar one level short of the item unlocked at `level`, and
    // runs the results screen to its full bar. Returns that item.
    const Config::ShopData* WinFillingTheGift(int level) {
        auto* shop = ConfigManger::Instance().GetConfig<Config::ShopDataConfig>();
        const Config::ShopData* next = shop ? shop->GeNextUnlockWeapon(level) : nullptr;
        EXPECT_NE(next, nullptr);
        if (!next || next->UnlockLevel != level) {
            ADD_FAILURE() << "no item unlocks at level " << level;
            return nullptr;
        }
        PlayerData& pd = PlayerData::Instance();
        pd.LastGiftOpen.SetValue(level - 2);
        pd.SceneLevel.SetValue(level);
        LevelManager::Instance().LevelID.SetValue(level);
        UIManager::Instance().ShowGameUI("GameOverUI", {true, level});
        Tap("GameOverUI", "Content/Upgrade/BtnNext");
        Seconds(3.5f); // the bar waits two seconds, then runs for one
        return next;
    }
    void TakeRewardAndLeave() {
        Tap("GameOverUI", "Content/ContentWin/BtnOne");
        Seconds(4);
        WaitLoaded();
    }
};

TEST_F(GiftScreenTest, ABarThatFillsTwiceInOneLaunchOpensTheGiftTwice) {
    PlayerData& pd = PlayerData::Instance();
    SkinManager& skins = SkinManager::Instance();

    // First gift: taken with a video.
    const Config::ShopData* first = WinFillingTheGift(2);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(Showing("GiftOpenUI"));
    EXPECT_EQ(pd.LastGiftOpen.GetValue(), 2);
    EXPECT_EQ(ImageAt("GiftOpenUI", "Content/Box/GiftIcon")->sprite(), "Image/" + first->Icon);
    Frames(20);
    Tap("GiftOpenUI", "Content/BtnBuy");
    WatchVideo();
    Frames(30);
    EXPECT_FALSE(Showing("GiftOpenUI"));
    EXPECT_TRUE(skins.IsUnlock(first->ID));
    TakeRewardAndLeave();
    // The won level leaves for the menu with the box round over it.
    EXPECT_TRUE(Showing("MenuUI"));
    EXPECT_TRUE(Showing("BoxUI"));
    Tap("BoxUI", "Content/BG/BGClose");
    Frames(30);

    // Second gift in the same launch: declined.
    const Config::ShopData* second = WinFillingTheGift(3);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->ID, first->ID);
    ASSERT_TRUE(Showing("GiftOpenUI"));
    EXPECT_EQ(ImageAt("GiftOpenUI", "Content/Box/GiftIcon")->sprite(), "Image/" + second->Icon);
    Frames(20);
    Tap("GiftOpenUI", "Content/BtnClose");
    Frames(30);
    EXPECT_FALSE(Showing("GiftOpenUI"));
    EXPECT_FALSE(skins.IsUnlock(second->ID));
    EXPECT_EQ(pd.LastGiftOpen.GetValue(), 3);
    EXPECT_TRUE(Active("GameOverUI", "Content/ContentWin/BtnOne")); // the results screen goes on
}

TEST_F(GiftScreenTest, AGiftWhosePanelCannotOpenStaysDue) {
    auto& types = UIManager::Instance().ClassRegistry().UITypes;
    auto saved = types.extract("GiftOpenUI");
    LogCapture log;
    ASSERT_NE(WinFillingTheGift(2), nullptr);
    types.insert(std::move(saved));
    EXPECT_FALSE(Showing("GiftOpenUI"));
    EXPECT_EQ(PlayerData::Instance().LastGiftOpen.GetValue(), 0); // as before the run
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"gift", "stays due"})) << log.Dump();
    EXPECT_TRUE(Active("GameOverUI", "Content/ContentWin/BtnOne"));
}

} // namespace
