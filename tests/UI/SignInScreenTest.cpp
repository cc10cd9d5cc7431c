// Daily sign-in: the panel at launch only when a claim is due, its days and buttons by the
// record, the doubled claim through a video (and a failed one), the seventh day's skin on the
// reward screen, the "already claimed" hint, and a clock set back.
#include "Balance/Const.h"
#include "DailyFixture.h"
#include "Player/SkinManager.h"

namespace {

class SignInScreenTest : public DailyFixture {
protected:
    // The fixture's launch claimed the first day plainly on 2026/3/10.
    static std::string Day(int n, const char* part) {
        return "Content/Gift/Day" + std::to_string(n) + "/" + part;
    }
    static bool ClaimOffered() {
        return Active("SignInUI", "Content/BtnOne") && Active("SignInUI", "Content/BtnMultip");
    }
    void OpenFromMenu() {
        Tap("MenuUI", "Left/Sign");
        Frames(20); // the pop-up scales in
        ASSERT_TRUE(Showing("SignInUI"));
    }
    // Six days claimed before: the next launch offers the seventh.
    void LaunchOnTheLastDay() {
        PlayerData::Instance().SigninData().CurSignIn = {"2026/3/1", "2026/3/2", "2026/3/3",
                                                         "2026/3/4", "2026/3/5", "2026/3/6"};
        PlayerData::Instance().SaveSignJD();
        NextDay();
        Relaunch();
    }
    void CloseAndWait(const char* button) {
        Tap("SignInUI", button);
        Frames(30);
        ASSERT_FALSE(Showing("SignInUI"));
    }
};

TEST_F(SignInScreenTest, LaunchOffersTheClaimOnlyOnADayWithoutOne) {
    ASSERT_EQ(PlayerData::Instance().GetSignDayIdx(), 1);

    // Launched again the same day, or with the phone's date set back: no panel.
    for (int back : {0, -3}) {
        SCOPED_TRACE(back);
        SetToday(2026, 3, 10 + back);
        Relaunch();
        EXPECT_FALSE(Showing("SignInUI"));
        // The menu still offers the panel (six days to go); it shows the days, nothing to claim.
        OpenFromMenu();
        EXPECT_FALSE(Active("SignInUI", "Content/BtnOne"));
        EXPECT_FALSE(Active("SignInUI", "Content/BtnMultip"));
        EXPECT_TRUE(Active("SignInUI", "Content/BtnClose"));
        EXPECT_EQ(ImageAt("SignInUI", Day(1, "BG"))->material, UiMaterial::Grey); // claimed
        EXPECT_EQ(ImageAt("SignInUI", Day(2, "BG"))->material, UiMaterial::Default);
        EXPECT_EQ(ImageAt("SignInUI", Day(2, "BG"))->sprite(), "Image/sign_day_false"); // not due yet
        CloseAndWait("Content/BtnClose");
    }

    // The next calendar day (two days after the claim count as one): offered at launch.
    SetToday(2026, 3, 12, 0);
    Relaunch();
    ASSERT_TRUE(Showing("SignInUI"));
    Frames(20);
    EXPECT_TRUE(ClaimOffered());
    EXPECT_FALSE(Active("SignInUI", "Content/BtnClose"));
    EXPECT_EQ(ImageAt("SignInUI", Day(2, "BG"))->sprite(), "Image/sign_day_true");
    EXPECT_EQ(Text("SignInUI", Day(2, "TextNum")), "888");
    EXPECT_EQ(Text("SignInUI", Day(6, "TextNum")), "2688");
    CloseAndWait("Content/BtnOne");
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 888);
    EXPECT_EQ(Text("GameBaseUI", "Top/Coin/CoinNum"), "888");

    // A claim that reaches the profile twice the same day is refused on screen.
    PlayerData::Instance().GetSignAward(1);
    Frames(2);
    EXPECT_EQ(Hints(), std::vector<std::string>{"已领取"});
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 888);
}

TEST_F(SignInScreenTest, TheDoubledClaimPaysOnlyForAWatchedVideo) {
    NextDay();
    Relaunch();
    ASSERT_TRUE(Showing("SignInUI"));
    Frames(20);

    // The video is not completed: nothing paid, the claim is still on offer.
    Tap("SignInUI", "Content/BtnMultip");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    Frames(3);
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 0);
    EXPECT_EQ(PlayerData::Instance().GetSignDayIdx(), 1);
    EXPECT_TRUE(Showing("SignInUI"));
    EXPECT_TRUE(ClaimOffered());

    Frames(40); // past the button's cool-down
    Tap("SignInUI", "Content/BtnMultip");
    WatchVideo();
    Frames(30);
    EXPECT_FALSE(Showing("SignInUI"));
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 2 * 888);
    EXPECT_EQ(PlayerData::Instance().GetSignDayIdx(), 2);
}

TEST_F(SignInScreenTest, TheSeventhDayShowsTheSignInSkinAndEndsTheSignIn) {
    ASSERT_FALSE(SkinManager::Instance().IsUnlock(Const::SKINID_SIGN));
    LaunchOnTheLastDay();
    ASSERT_TRUE(Showing("SignInUI"));
    Frames(20);
    EXPECT_EQ(ImageAt("SignInUI", Day(7, "BG"))->sprite(), "Image/sign_day_true");
    // Each button says what it pays: the plain one the skin alone, the doubled one the coins too.
    EXPECT_EQ(Text("SignInUI", Day(7, "TextNum")), "签到皮肤\n双倍再+8888");
    EXPECT_EQ(Text("SignInUI", "Content/BtnOne/Text"), "领取皮肤");
    EXPECT_EQ(Text("SignInUI", "Content/BtnMultip/Text"), "皮肤+8888");
    CloseAndWait("Content/BtnOne");

    EXPECT_TRUE(SkinManager::Instance().IsUnlock(Const::SKINID_SIGN));
    ASSERT_TRUE(Showing("RewardUI"));
    EXPECT_EQ(ImageAt("RewardUI", "Content/BG/Skin/SkinIcon")->sprite(), "Image/Icon_Skin_202");
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 0); // a plain claim takes the skin instead of coins
    Tap("RewardUI", "Content/BG/BtnClose");

    // Over for good: no panel at later launches, and the menu no longer offers it.
    NextDay();
    Relaunch();
    EXPECT_FALSE(Showing("SignInUI"));
    UIManager::Instance().CloseGameUI("MenuUI");
    UIManager::Instance().ShowGameUI("MenuUI");
    EXPECT_FALSE(Active("MenuUI", "Left/Sign"));
}

// With the sign-in skin already owned, the last day pays coins on both buttons, as on other days.
TEST_F(SignInScreenTest, TheSeventhDayWithTheSkinOwnedOffersCoinsOnBothButtons) {
    SkinManager::Instance().SetUnlock(Const::SKINID_SIGN);
    LaunchOnTheLastDay();
    ASSERT_TRUE(Showing("SignInUI"));
    EXPECT_EQ(Text("SignInUI", Day(7, "TextNum")), "+8888");
    EXPECT_EQ(Text("SignInUI", "Content/BtnOne/Text"), "领取");
    EXPECT_EQ(Text("SignInUI", "Content/BtnMultip/Text"), "双倍领取");
    CloseAndWait("Content/BtnOne");
    EXPECT_EQ(PlayerData::Instance().Gold.GetValue(), 8888);
}

} // namespace
