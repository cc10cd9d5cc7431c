// The prize wheel: the heaviest prize first and struck off when configured, the list rebuilt
// once empty, the wheel stopping inside the won slice, the free first spin kept across a new
// panel (a restart) until it has paid, videos for later spins, item prizes kept up to date,
// and a damaged stored list replaced.
#include "DailyFixture.h"
#include "Player/SkinManager.h"
#include "Support/LogCapture.h"
#include "UI/RouletteUI.h"

#include <cmath>

namespace {

using Items = std::vector<RouletteItemInfo>;

RouletteItemInfo Coins(int weight, int num) {
    return {weight, EAwardType::Coin, num};
}
RouletteItemInfo Item(int weight, int id) {
    return {weight, EAwardType::Skin, id};
}

class RouletteScreenTest : public DailyFixture {
protected:
    static RouletteUI* Panel() {
        return dynamic_cast<RouletteUI*>(UIManager::Instance().GetUIByName(RouletteUI::NAME));
    }
    static RouletteContent* Wheel() { return Panel()->content(); }
    void Open() {
        UIManager::Instance().ShowGameUI(RouletteUI::NAME);
        Frames(20); // the pop-up scales in
        ASSERT_TRUE(Showing(RouletteUI::NAME));
    }
    // The panel opened with `items` configured and no stored list.
    void OpenWith(const Items& items, int awardSkinCount, bool deleteAfterSpin = true) {
        Open();
        RouletteConfig* config = Wheel()->_config.Get();
        config->RouletteItems = items;
        config->AwardSkinCount = awardSkinCount;
        config->DeleteAfterSpin = deleteAfterSpin;
        PlayerPrefs::DeleteKey("Roulette_awardList");
        Wheel()->Init();
        Panel()->UpdateRouletteShow();
        Frames(40); // the slices fade in
    }
    // Closed, then made afresh from the store as a new launch of the game would.
    void Restart() {
        Tap(RouletteUI::NAME, "Panel/Close");
        Frames(30);
        ASSERT_FALSE(Showing(RouletteUI::NAME));
        UIManager::Instance().DestoryGameUI(RouletteUI::NAME);
        Frames(1);
        Open();
    }
    // Taps Spin (answering the video when the spin is not free) and waits for the wheel to stop.
    void Spin() {
        const bool free = Panel()->isFree();
        Tap(RouletteUI::NAME, "Panel/Spin");
        if (!free) WatchVideo();
        ASSERT_TRUE(Wheel()->IsSpinning());
        Seconds(Wheel()->_rotateDuration + 0.5f);
        ASSERT_FALSE(Wheel()->IsSpinning());
    }
    // Degrees, counter-clockwise from the top of the wheel, of the point now under the pointer.
    static float UnderPointer() {
        float z = std::fmod(-Wheel()->transform()->localEulerAngles().z, 360.0f);
        return z < 0 ? z + 360 : z;
    }
};

TEST_F(RouletteScreenTest, HeaviestPrizeFirstStruckOffOnceWonThenTheListIsRebuilt) {
    OpenWith({Coins(10, 100), Coins(50, 500), Coins(30, 300)}, 0);
    PlayerData& pd = PlayerData::Instance();
    int paid = 0;
    for (int prize : {500, 300, 100}) {
        SCOPED_TRACE(prize);
        // The slice showing the prize: the wheel must stop inside it.
        const FanShapedItem* slice = nullptr;
        for (const auto& s : Wheel()->fanItems())
            if (s && s->gameObject()->activeSelf() && s->Info.Num == prize &&
                s->index() < static_cast<int>(Wheel()->awardList().size()))
                slice = s.Get();
        ASSERT_NE(slice, nullptr);
        const float from = slice->StartAngle, to = slice->EndAngle;
        Spin();
        paid += prize;
        EXPECT_EQ(pd.Gold.GetValue(), paid);
        EXPECT_GT(UnderPointer(), from);
        EXPECT_LT(UnderPointer(), to);
        EXPECT_TRUE(Showing("FlyCoinUI")); // the coins fly to the counter
        Frames(60);
    }
    // Emptied by the third spin, the wheel shows the configured prizes again.
    ASSERT_EQ(Wheel()->awardList().size(), 3u);
    EXPECT_EQ(RouletteContent::FromJson(PlayerPrefs::GetString("Roulette_awardList"))->size(), 3u);
}

TEST_F(RouletteScreenTest, TheFreeFirstSpinSurvivesARestartUntilItHasPaid) {
    OpenWith({Coins(10, 100), Coins(20, 200)}, 0);
    ASSERT_TRUE(Panel()->isFree());
    EXPECT_FALSE(Active(RouletteUI::NAME, "Panel/Spin/Ad"));
    const Items list = Wheel()->awardList();
    // Closed unused; the game restarts (the panel is made afresh from the store).
    Restart();
    EXPECT_TRUE(Panel()->isFree());
    EXPECT_EQ(Wheel()->awardList(), list); // the stored prizes, not a new draw

    // Closing while the wheel turns is ignored; the free spin pays once it stops.
    Tap(RouletteUI::NAME, "Panel/Spin");
    EXPECT_FALSE(Showing("LoadingAdUI")); // no video for the free spin
    Tap(RouletteUI::NAME, "Panel/Close");
    EXPECT_TRUE(Showing(RouletteUI::NAME));
    Seconds(Wheel()->_rotateDuration + 0.5f);
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 200);
    EXPECT_FALSE(Panel()->isFree());
    EXPECT_TRUE(Active(RouletteUI::NAME, "Panel/Spin/Ad"));

    // Later spins need a finished video; without one the wheel stays as it was.
    Tap(RouletteUI::NAME, "Panel/Spin");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    Frames(3);
    EXPECT_FALSE(Wheel()->IsSpinning());
    EXPECT_EQ(Wheel()->awardList().size(), 1u);
    Restart();
    EXPECT_FALSE(Panel()->isFree());
}

TEST_F(RouletteScreenTest, AnItemPrizeIsHandedOverAndShownOnTheRewardScreen) {
    std::vector<int> offered;
    SkinManager::Instance().GetLockData(offered, Config::EShopType::Other, false);
    ASSERT_FALSE(offered.empty());
    OpenWith({Coins(10, 100)}, 1); // the lightest (only) prize becomes an item
    ASSERT_EQ(Wheel()->awardList().size(), 1u);
    const RouletteItemInfo prize = Wheel()->awardList()[0];
    ASSERT_EQ(prize.Type, EAwardType::Skin);
    Spin();
    EXPECT_TRUE(SkinManager::Instance().IsUnlock(static_cast<uint32_t>(prize.Num)));
    ASSERT_TRUE(Showing("RewardUI"));
    const auto* record = ConfigManger::Instance().GetData<Config::ShopData>(static_cast<uint32_t>(prize.Num));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ImageAt("RewardUI", "Content/BG/Skin/SkinIcon")->sprite(), "Image/" + record->Icon);
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 0);
}

TEST_F(RouletteScreenTest, ItemsOwnedMeanwhileAreRedrawnOrTurnIntoTheLastConfiguredCoins) {
    struct Case {
        const char* name;
        std::vector<int> onOffer; // not-owned items besides those on the wheel
        bool owned;               // the wheel's item was bought meanwhile
        RouletteItemInfo after;
    };
    const Case cases[] = {
        {"still offered", {211}, false, Item(5, 207)},
        {"bought, another left", {211}, true, Item(5, 211)},
        {"bought, none left", {}, true, Coins(5, 8888)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::DeleteKey("key_skin");
        SkinManager::Instance().InitData();
        if (c.owned) SkinManager::Instance().SetUnlock(207);
        Items list = {Coins(50, 100), Item(5, 207)};
        std::vector<int> onOffer = c.onOffer;
        RouletteContent::CheckAwardList(list, onOffer, 8888);
        EXPECT_EQ(list[0], Coins(50, 100));
        EXPECT_EQ(list[1], c.after);
    }
    // A new list: the lightest prizes become items while any are left; the rest keep their coins.
    std::vector<int> onOffer = {301};
    Items built = RouletteContent::BuildAwardList({Coins(30, 3), Coins(10, 1), Coins(20, 2)}, 2, onOffer);
    std::sort(built.begin(), built.end(), [](auto& a, auto& b) { return a.Weight < b.Weight; });
    EXPECT_EQ(built, (Items{Item(10, 301), Coins(20, 2), Coins(30, 3)}));
    EXPECT_TRUE(onOffer.empty());
    EXPECT_EQ(RouletteContent::BuildAwardList({Coins(1, 7)}, 1, onOffer), Items{Coins(1, 7)}); // no item left
    EXPECT_EQ(RouletteContent::ChoosePrize({Coins(5, 1), Coins(9, 2), Coins(9, 3)}), 1); // first of equals
    EXPECT_EQ(RouletteContent::ChoosePrize({}), -1);
}

TEST_F(RouletteScreenTest, ADamagedStoredListIsLoggedAndReplacedAndNothingElseIsLost) {
    const char* damaged[] = {
        "not json",
        R"({"list":"none"})",
        R"({"list":[{"Weight":5,"Type":7,"Num":1}]})",
        R"({"list":[{"Weight":"heavy","Type":0,"Num":1}]})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        if (UIManager::Instance().IsUILoad(RouletteUI::NAME))
            UIManager::Instance().DestoryGameUI(RouletteUI::NAME);
        Frames(1);
        PlayerPrefs::SetString("Roulette_awardList", text);
        PlayerData::Instance().Gold.SetValue(321);
        LogCapture log;
        Open();
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"Roulette_awardList", text})) << log.Dump();
        EXPECT_EQ(Wheel()->awardList().size(), Wheel()->_config->RouletteItems.size());
        EXPECT_TRUE(RouletteContent::FromJson(PlayerPrefs::GetString("Roulette_awardList")).has_value());
        EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 321);
        Tap(RouletteUI::NAME, "Panel/Close");
        Frames(30);
    }
    // The stored form reads back as written.
    const Items list = {Coins(3, 100), Item(1, 207)};
    EXPECT_EQ(RouletteContent::ToJson(list),
              R"({"list":[{"Weight":3,"Type":0,"Num":100},{"Weight":1,"Type":1,"Num":207}]})");
    EXPECT_EQ(*RouletteContent::FromJson(RouletteContent::ToJson(list)), list);
}

} // namespace
