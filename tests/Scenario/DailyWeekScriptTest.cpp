// A week of the daily loop through squadrun-sim screen scripts, one launch a day: the sign-in
// claimed plainly, doubled by a video and after a failed video, a missed day, the seventh day's
// skin; the free spin and a video spin paying the heaviest prizes; levels with the box round;
// launches that must not offer the sign-in. It ends with the coins and items the rules give,
// and no error line in any log.
#include "Balance/Const.h"
#include "Support/ScreenScriptRun.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace {

class DailyWeekScriptTest : public ::testing::Test {
protected:
    // One launch of the game. Fails the test on a non-zero exit or any error line.
    ScreenScriptResult Launch(const std::string& script) {
        ScreenScriptResult r = RunScreenScript(script, dir.File("store"));
        EXPECT_EQ(r.exitCode, 0) << script << r.log;
        EXPECT_EQ(r.log.find("error:"), std::string::npos) << script << r.log;
        // Each played level reports what it paid, run and results screen together.
        static const std::regex played(R"(level (\d+) (won|lost), coins \+?(-?\d+))");
        for (auto it = std::sregex_iterator(r.log.begin(), r.log.end(), played); it != std::sregex_iterator();
             ++it) {
            levelCoins += std::stoi((*it)[3]);
            if ((*it)[2] == "won") won.insert(std::stoi((*it)[1]));
        }
        return r;
    }
    static int Coins(const std::string& dump) { return std::stoi(DumpValue(dump, "coins")); }
    static int Opened(const std::string& dump) { return std::stoi(DumpValue(dump, "opened")); }
    static bool Has(const std::string& dump, const char* key, const std::string& part) {
        return DumpValue(dump, key).find(part) != std::string::npos;
    }
    // True when `coins` is what `n` boxes can hold together.
    static bool BoxesCanHold(int n, int coins) {
        if (n == 0) return coins == 0;
        for (int c : Const::Box_Award_Nomal)
            if (BoxesCanHold(n - 1, coins - c)) return true;
        return false;
    }

    TempDir dir;
    int levelCoins = 0;
    std::set<int> won;
};

TEST_F(DailyWeekScriptTest, AWeekOfSignInsSpinsLevelsAndBoxesEndsWithWhatTheRulesPay) {
    int expected = 0;

    // Day 1: the launch offers the sign-in; a plain claim, the free spin, level 1 and its boxes.
    ScreenScriptResult d = Launch("date 2026-03-02T09:00\n"
                                  "dump\n"
                                  "wait 1\n"
                                  "tap SignInUI/Content/BtnOne\n"
                                  "wait 1\n"
                                  "dump\n"
                                  "tap MenuUI/Right/Roulette\n"
                                  "wait 1\n"
                                  "dump\n"
                                  "tap RouletteUI/Panel/Spin\n"
                                  "wait 6\n"
                                  "dump\n"
                                  "tap RouletteUI/Panel/Close\n"
                                  "wait 1\n"
                                  "play 1 --seed 5\n"
                                  "dump\n"
                                  "tap BoxUI/Content/BG/BoxParent/Box1\n"
                                  "tap BoxUI/Content/BG/BoxParent/Box2\n"
                                  "tap BoxUI/Content/BG/BoxParent/Box3\n"
                                  "dump\n"
                                  "tap BoxUI/Content/BG/BGClose\n"
                                  "wait 1\n");
    ASSERT_EQ(d.dumps.size(), 6u);
    EXPECT_TRUE(Has(d.dumps[0], "panels", "\"SignInUI\""));
    EXPECT_EQ(DumpValue(d.dumps[0], "due"), "true");
    expected += 588;
    EXPECT_EQ(Coins(d.dumps[1]), expected);
    EXPECT_EQ(DumpValue(d.dumps[1], "due"), "false");
    EXPECT_EQ(DumpValue(d.dumps[2], "free"), "true");
    const int prizes = std::stoi(DumpValue(d.dumps[2], "prizes"));
    expected += 100; // the heaviest prize of the wheel, struck off
    EXPECT_EQ(Coins(d.dumps[3]), expected);
    EXPECT_EQ(DumpValue(d.dumps[3], "free"), "false");
    EXPECT_EQ(std::stoi(DumpValue(d.dumps[3], "prizes")), prizes - 1);
    ASSERT_TRUE(won.contains(1)) << d.log;
    expected += levelCoins;
    EXPECT_EQ(Coins(d.dumps[4]), expected);
    EXPECT_TRUE(Has(d.dumps[4], "panels", "\"BoxUI\"")) << "the won level opens the box round";
    const int opened = Opened(d.dumps[5]) - Opened(d.dumps[4]);
    EXPECT_GE(opened, 1);
    EXPECT_LE(opened, 3);
    const int boxCoins = Coins(d.dumps[5]) - Coins(d.dumps[4]);
    EXPECT_TRUE(BoxesCanHold(opened, boxCoins)) << boxCoins << " coins from " << opened << " boxes";
    expected += boxCoins;

    // Day 2: the claim doubled by a video, a spin for a video, level 2.
    const int before2 = levelCoins;
    d = Launch("date 2026-03-03T09:00\n"
               "wait 1\n"
               "tap SignInUI/Content/BtnMultip\n"
               "wait 1\n"
               "dump\n"
               "tap MenuUI/Right/Roulette\n"
               "wait 1\n"
               "tap RouletteUI/Panel/Spin\n"
               "wait 6\n"
               "dump\n"
               "tap RouletteUI/Panel/Close\n"
               "wait 1\n"
               "play 2 --seed 5\n"
               "dump\n");
    ASSERT_EQ(d.dumps.size(), 3u);
    expected += 2 * 888;
    EXPECT_EQ(Coins(d.dumps[0]), expected);
    expected += 200; // the next heaviest
    EXPECT_EQ(Coins(d.dumps[1]), expected);
    expected += levelCoins - before2;
    EXPECT_EQ(Coins(d.dumps[2]), expected);
    // Level 2 unlocks the next shop item: its gift bar fills, the gift panel opens and is declined.
    if (won.contains(2)) {
        EXPECT_EQ(DumpValue(d.dumps[2], "gift"), "2");
    }

    // Day 3: the video fails (nothing paid, the claim still offered), then a plain claim.
    d = Launch("date 2026-03-04T09:00\n"
               "wait 1\n"
               "ad fail\n"
               "tap SignInUI/Content/BtnMultip\n"
               "wait 1\n"
               "dump\n"
               "tap SignInUI/Content/BtnOne\n"
               "wait 1\n"
               "dump\n");
    ASSERT_EQ(d.dumps.size(), 2u);
    EXPECT_EQ(Coins(d.dumps[0]), expected);
    EXPECT_TRUE(Has(d.dumps[0], "panels", "\"SignInUI\""));
    expected += 1288;
    EXPECT_EQ(Coins(d.dumps[1]), expected);

    // Launched again the same evening, and with the phone's date set back: no sign-in offered.
    for (const char* date : {"2026-03-04T21:00", "2026-03-01T09:00"}) {
        d = Launch(std::string("date ") + date + "\nwait 1\ndump\n");
        ASSERT_EQ(d.dumps.size(), 1u);
        EXPECT_FALSE(Has(d.dumps[0], "panels", "SignInUI")) << date;
        EXPECT_EQ(DumpValue(d.dumps[0], "due"), "false") << date;
        EXPECT_EQ(Coins(d.dumps[0]), expected);
    }

    // Day 4: a claim, a spin whose video fails (the wheel stays as it was), level 3.
    const int before4 = levelCoins;
    d = Launch("date 2026-03-05T09:00\n"
               "wait 1\n"
               "tap SignInUI/Content/BtnOne\n"
               "wait 1\n"
               "tap MenuUI/Right/Roulette\n"
               "wait 1\n"
               "ad fail\n"
               "tap RouletteUI/Panel/Spin\n"
               "wait 6\n"
               "dump\n"
               "tap RouletteUI/Panel/Close\n"
               "wait 1\n"
               "play 3 --seed 5\n"
               "dump\n");
    ASSERT_EQ(d.dumps.size(), 2u);
    expected += 1588;
    EXPECT_EQ(Coins(d.dumps[0]), expected);
    EXPECT_EQ(std::stoi(DumpValue(d.dumps[0], "prizes")), prizes - 2);
    expected += levelCoins - before4;
    EXPECT_EQ(Coins(d.dumps[1]), expected);

    // Day 5 is missed. Days 6 and 7 pay the fifth and sixth prizes.
    for (const auto& [date, pay] : {std::pair{"2026-03-07", 2088}, std::pair{"2026-03-08", 2688}}) {
        d = Launch(std::string("date ") + date +
                   "T09:00\nwait 1\ntap SignInUI/Content/BtnOne\nwait 1\ndump\n");
        ASSERT_EQ(d.dumps.size(), 1u);
        expected += pay;
        EXPECT_EQ(Coins(d.dumps[0]), expected) << date;
    }

    // Day 8: the seventh claim hands over the sign-in skin on the reward screen, no coins.
    d = Launch("date 2026-03-09T09:00\nwait 1\ntap SignInUI/Content/BtnOne\nwait 1\ndump\n"
               "tap RewardUI/Content/BG/BtnClose\nwait 1\n");
    ASSERT_EQ(d.dumps.size(), 1u);
    EXPECT_TRUE(Has(d.dumps[0], "panels", "\"RewardUI\""));
    EXPECT_EQ(DumpValue(d.dumps[0], "owned"), "[101,201," + std::to_string(Const::SKINID_SIGN) + "]")
        << "the two free starters and the sign-in skin";
    EXPECT_EQ(DumpValue(d.dumps[0], "claimed"), "7");
    EXPECT_EQ(DumpValue(d.dumps[0], "over"), "true");
    EXPECT_EQ(Coins(d.dumps[0]), expected);

    // Day 9: the sign-in is over; nothing offered at launch.
    d = Launch("date 2026-03-10T09:00\nwait 1\ndump\n");
    ASSERT_EQ(d.dumps.size(), 1u);
    EXPECT_FALSE(Has(d.dumps[0], "panels", "SignInUI"));
    EXPECT_EQ(Coins(d.dumps[0]), expected);
    // Six sign-in prizes (the second doubled), two wheel prizes, the levels and the boxes.
    EXPECT_EQ(Coins(d.dumps[0]),
              588 + 2 * 888 + 1288 + 1588 + 2088 + 2688 + 100 + 200 + levelCoins + boxCoins);
}

} // namespace
