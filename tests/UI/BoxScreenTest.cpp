// The box round: the best prize on the 50th, then 150th, then every 200th opening (an item
// won nowhere else, or 1288 coins once all are owned), coins otherwise, the openings running
// out twice in one showing around a video, and a won level opening the round over the menu.
#include "Balance/Const.h"
#include "DailyFixture.h"
#include "Player/SkinManager.h"
#include "UI/BoxUI.h"

#include <algorithm>

namespace {

class BoxScreenTest : public DailyFixture {
protected:
    void ShowBoxes() {
        UIManager::Instance().CloseGameUI(BoxUI::NAME);
        Frames(30);
        UIManager::Instance().ShowGameUI(BoxUI::NAME);
        Frames(20); // the pop-up scales in
    }
    static BoxUI* Panel() { return dynamic_cast<BoxUI*>(UIManager::Instance().GetUIByName(BoxUI::NAME)); }
    static std::string Box(int n) { return "Content/BG/BoxParent/Box" + std::to_string(n); }
    static BoxItem* BoxAt(int n) { return Widget(BoxUI::NAME, Box(n))->GetComponent<BoxItem>(); }
    static std::vector<int> OtherItems() {
        std::vector<int> ids;
        SkinManager::Instance().GetLockData(ids, Config::EShopType::Other, false);
        return ids;
    }
    static void OwnEveryOtherItem() {
        for (int id : OtherItems())
            SkinManager::Instance().SetUnlock(static_cast<uint32_t>(id));
    }
};

struct OpeningCase {
    const char* name;
    int bestCount;   // best prizes already won
    int openedSince; // openings since the last one
    bool allOwned;   // no item left to win
    bool best;
};

TEST_F(BoxScreenTest, TheBestPrizeComesOnThe50thThen150thThenEvery200thOpening) {
    const OpeningCase cases[] = {
        {"49th", 0, 48, false, false},
        {"50th", 0, 49, false, true},
        {"51st", 1, 0, false, false},
        {"149th after the first", 1, 148, false, false},
        {"150th after the first", 1, 149, false, true},
        {"199th after the second", 2, 198, false, false},
        {"200th after the second", 2, 199, false, true},
        {"200th after the fifth", 5, 199, false, true},
        {"50th with every item owned", 0, 49, true, true},
    };
    PlayerData& pd = PlayerData::Instance();
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteKey("key_skin");
        SkinManager::Instance().InitData();
        if (c.allOwned) OwnEveryOtherItem();
        const std::vector<int> before = OtherItems();
        pd.BoxBestCount.SetValue(c.bestCount);
        pd.OpenBoxCount.SetValue(c.openedSince);
        pd.ChangeCoin(-pd.Gold, false);
        ShowBoxes();
        const int inside = BoxAt(5)->Num;
        Tap(BoxUI::NAME, Box(5));
        EXPECT_TRUE(BoxAt(5)->isopend);
        Image* shown = ImageAt(BoxUI::NAME, Box(5) + "/Award/Pic/Image");
        if (!c.best) {
            EXPECT_EQ(pd.Gold.GetValue(), inside);
            EXPECT_NE(std::find(Const::Box_Award_Nomal.begin(), Const::Box_Award_Nomal.end(), inside),
                      Const::Box_Award_Nomal.end());
            EXPECT_EQ(pd.OpenBoxCount.GetValue(), c.openedSince + 1);
            EXPECT_EQ(pd.BoxBestCount.GetValue(), c.bestCount);
            EXPECT_EQ(OtherItems(), before);
            continue;
        }
        EXPECT_EQ(pd.OpenBoxCount.GetValue(), 0);
        EXPECT_EQ(pd.BoxBestCount.GetValue(), c.bestCount + 1);
        if (c.allOwned) {
            EXPECT_EQ(pd.Gold.GetValue(), Const::Box_AwardBest);
            EXPECT_EQ(Text(BoxUI::NAME, Box(5) + "/Award/Text"), "1288");
            EXPECT_EQ(shown->sprite(), "Image/coin_big");
        } else {
            EXPECT_EQ(pd.Gold.GetValue(), 0);
            ASSERT_EQ(OtherItems().size() + 1, before.size()); // one item won
            const Config::ShopData* won = Panel()->bestSkinData;
            ASSERT_NE(won, nullptr);
            EXPECT_TRUE(SkinManager::Instance().IsUnlock(won->ID));
            EXPECT_NE(won->ID, Const::SKINID_SIGN);
            EXPECT_EQ(shown->sprite(), "Image/" + won->Icon);
            EXPECT_EQ(Text(BoxUI::NAME, Box(5) + "/Award/Text"), "");
        }
    }
}

TEST_F(BoxScreenTest, OpeningsRunOutTwiceAroundOneVideoOffer) {
    PlayerData& pd = PlayerData::Instance();
    const int coinsAtStart = pd.Gold;
    ShowBoxes();
    const int openings = Panel()->OpenTimes();
    ASSERT_GE(openings, 1);
    ASSERT_LE(openings, 3);
    EXPECT_EQ(Text(BoxUI::NAME, "Content/BG/TextTimes/TextOpenTimes"), std::to_string(openings));
    for (const char* b :
         {"Content/Btn/BtnOne", "Content/Btn/BtnThree", "Content/Btn/BtnClose", "Content/Btn/BtnCloseEnd"})
        EXPECT_FALSE(Active(BoxUI::NAME, b)) << b;
    int paid = 0;
    for (int n = 1; n <= openings; ++n) {
        paid += BoxAt(n)->Num;
        Tap(BoxUI::NAME, Box(n));
    }
    Tap(BoxUI::NAME, Box(1)); // an opened box: nothing
    EXPECT_EQ(pd.Gold.GetValue(), coinsAtStart + paid);

    // None left: the offer shows; a box tapped now is refused with a hint.
    EXPECT_TRUE(Active(BoxUI::NAME, "Content/Btn/BtnThree"));
    EXPECT_TRUE(Active(BoxUI::NAME, "Content/Btn/BtnClose"));
    EXPECT_FALSE(Active(BoxUI::NAME, "Content/Btn/BtnCloseEnd"));
    Tap(BoxUI::NAME, Box(9));
    EXPECT_FALSE(BoxAt(9)->isopend);
    EXPECT_EQ(Hints(), std::vector<std::string>{"可打开次数不足"});

    // A video that is not finished changes nothing; a finished one gives three more.
    Tap(BoxUI::NAME, "Content/Btn/BtnThree");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    Frames(40);
    EXPECT_EQ(Panel()->OpenTimes(), 0);
    EXPECT_TRUE(Active(BoxUI::NAME, "Content/Btn/BtnThree"));
    Tap(BoxUI::NAME, "Content/Btn/BtnThree");
    WatchVideo();
    EXPECT_EQ(Panel()->OpenTimes(), 3);
    EXPECT_FALSE(Active(BoxUI::NAME, "Content/Btn/BtnThree"));
    for (int n = 7; n <= 9; ++n)
        Tap(BoxUI::NAME, Box(n));

    // Out again: only the final close now.
    EXPECT_FALSE(Active(BoxUI::NAME, "Content/Btn/BtnOne"));
    EXPECT_FALSE(Active(BoxUI::NAME, "Content/Btn/BtnThree"));
    EXPECT_TRUE(Active(BoxUI::NAME, "Content/Btn/BtnCloseEnd"));
    Tap(BoxUI::NAME, "Content/Btn/BtnCloseEnd");
    Frames(30);
    EXPECT_FALSE(Showing(BoxUI::NAME));

    // The next showing starts afresh: closed boxes, new openings, no offer.
    ShowBoxes();
    EXPECT_FALSE(BoxAt(1)->isopend);
    EXPECT_GE(Panel()->OpenTimes(), 1);
    EXPECT_FALSE(Active(BoxUI::NAME, "Content/Btn/BtnCloseEnd"));
}

} // namespace
