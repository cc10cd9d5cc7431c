/*
 * Pins the balance lookups and game formulas to small hand-made inputs, so the expected numbers
 * can be worked out without the shipped files. Lookup tests fill a config object directly and
 * query it, mostly at the edges of its rows. Where a result is random, the test either picks
 * weights that force one outcome or draws many times and checks the range, the counts or the set
 * of values. The damage test goes through the stored player data, which it first points at a
 * temporary folder.
 */
#include "Balance/CommonFunction.h"
#include "Balance/ScriptConfigManager.h"
#include "Balance/TextFormat.h"
#include "Platform/Core/Random.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PlayerData.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

TEST(BalanceLookups, UpgradeCostClampsItsIndex) {
    // Level 1 reads the first price, so the index is the level minus one, held within the list:
    // level 2 gives 200, while -3 stops at 100 and 99 at 300.
    UpgradeCoinConfig c{{100, 200, 300}};
    struct Case {
        int lv, price;
    } cases[] = {{-3, 100}, {0, 100}, {1, 100}, {2, 200}, {3, 300}, {99, 300}};
    for (auto& k : cases)
        EXPECT_EQ(c.GetUpgradeCost(k.lv), k.price) << k.lv;
}

TEST(BalanceLookups, LevelLengthSpecialLevelsAndRangeFallback) {
    LevelConfig c;
    c.mMinSpecialLevelID = 10;
    c.mSpecialLvIntervalCount = 5;
    c.mSpecialCount = 2;
    // A special level has remainder 1 when divided by the interval and is not below the minimum.
    // 11 and 16 qualify and give 2; 6 also leaves 1 but is below 10, so its row gives 4; 10 and 15
    // leave 0. No row covers 500, so the last row's 4 is used.
    c.mLevelsInfo = {{1, 5, 3, 3}, {6, 20, 4, 4}};
    struct Case {
        int id, length;
    } cases[] = {{1, 3}, {6, 4}, {10, 4}, {11, 2}, {16, 2}, {15, 4}, {500, 4}};
    for (auto& k : cases)
        EXPECT_EQ(c.GetLevelLength(k.id), k.length) << k.id;
    c.mSpecialLvIntervalCount = 0; // remainder is the id itself: only level 1 could be special
    c.mMinSpecialLevelID = 0;
    EXPECT_EQ(c.GetLevelLength(1), 2);
    EXPECT_EQ(c.GetLevelLength(2), 3);
}

TEST(BalanceLookups, DifficultyScoresFollowTheWeights) {
    // With a single positive weight that difficulty must win every draw; with all weights 0 the
    // result falls to Normal.
    struct Case {
        int n, m, h;
        LevelDifficulty expected;
    } cases[] = {{10, 0, 0, LevelDifficulty::Normal},
                 {0, 0, 5, LevelDifficulty::Higher},
                 {0, 0, 0, LevelDifficulty::Normal}};
    for (auto& k : cases) {
        LevelDifficultyInfo info{1, 1, k.n, k.m, k.h};
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(info.GetDifficulty(), k.expected);
    }
    // A weight of 0 can still win when the random parts of the others come out low.
    LevelDifficultyInfo mixed{1, 1, 50, 50, 0};
    std::map<LevelDifficulty, int> seen;
    for (int i = 0; i < 2000; ++i)
        ++seen[mixed.GetDifficulty()];
    // This test sets no seed, so the limits are loose: two equal weights must each win well over
    // 600 of 2000 draws, and the zero weight must stay rare.
    EXPECT_GT(seen[LevelDifficulty::Normal], 600);
    EXPECT_GT(seen[LevelDifficulty::Medium], 600);
    EXPECT_LT(seen[LevelDifficulty::Higher], 300);
}

TEST(BalanceLookups, SegmentIdsComeFromTheChosenList) {
    // The lists stand in the order Normal, Medium, Higher.
    LevelDiffIDsConfig c{{1, 2}, {5}, {9, 10}};
    // Asking for 50 ids from a list of two shows that ids may repeat and the count is still met.
    auto ids = c.GetDIffIDs(LevelDifficulty::Higher, 50);
    ASSERT_EQ(ids.size(), 50u);
    for (int id : ids)
        EXPECT_TRUE(id == 9 || id == 10);
    EXPECT_EQ(c.GetDIffIDs(LevelDifficulty::Medium, 3), (std::vector<int>{5, 5, 5}));
    EXPECT_TRUE(c.GetDIffIDs(LevelDifficulty::Normal, 0).empty());
    LevelDiffIDsConfig empty;
    // Starts after the zero-count request above, so the error it finds belongs to the empty list.
    LogCapture log;
    EXPECT_TRUE(empty.GetDIffIDs(LevelDifficulty::Normal, 2).empty());
    EXPECT_TRUE(log.HasError("no segments"));
}

TEST(BalanceLookups, MinLevelIdRowsActAsUpperBounds) {
    // The first row whose MinLevelID is not below the level wins: level 1 takes the row of 5,
    // level 6 the row of 10.
    InitRoleNumberConfig init{{{5, 2}, {10, 3}}};
    EXPECT_EQ(init.GetDataByLevelID(1), 2);
    EXPECT_EQ(init.GetDataByLevelID(6), 3);
    EXPECT_EQ(init.GetDataByLevelID(11), 2); // the default

    // The same row search, but past the end it keeps the last row's value where the table above
    // returns its default. Level 5 shows that the bound itself is included.
    TargetHPPreConfig pre{{{5, 1}, {10, 3}}};
    EXPECT_EQ(pre.GetDataByLevelID(5), 1);
    EXPECT_EQ(pre.GetDataByLevelID(7), 3);
    EXPECT_EQ(pre.GetDataByLevelID(50), 3); // the last row

    TargetRoleDataConfig roles;
    TargetRoleInfo row;
    row.MinLevelID = 3;
    NumberInfo a, b;
    a.Weight = 0, a.number = 4;
    b.Weight = 0, b.number = 8;
    row.Info = {a, b};
    roles.mData = {row};
    EXPECT_EQ(roles.GetDataByLevelID(2), 8); // all weights 0: the last number
    EXPECT_EQ(roles.GetDataByLevelID(4), 2); // no row qualifies
}

TEST(BalanceLookups, RatioUsesTheFirstBandAfterLosses) {
    // The two bands do not overlap, so a ratio tells which one it came from. Weight 0 keeps the
    // first band out of normal draws, yet a draw after a loss still uses it.
    BossGeneratorRandomConfig c;
    GeneratorRandomProbability first, second;
    first.Weight = 0, first.MinRatio = 0.5f, first.MaxRatio = 0.6f;
    second.Weight = 10, second.MinRatio = 2.0f, second.MaxRatio = 3.0f;
    c.mBossGeneratorRandomInfo = {first, second};
    Random::InitState(3);
    for (int i = 0; i < 100; ++i) {
        float loss = c.GetRatio(true);
        EXPECT_GE(loss, 0.5f);
        EXPECT_LE(loss, 0.6f);
        float normal = c.GetRatio(false);
        EXPECT_GE(normal, 2.0f);
        EXPECT_LE(normal, 3.0f);
    }
}

TEST(GameFormulas, ColumnHpFixedCases) {
    EXPECT_EQ(CommonFunction::GetColumnHp(1, 3), 14);
    EXPECT_EQ(CommonFunction::GetColumnHp(2, 3), 16);
    EXPECT_EQ(CommonFunction::GetColumnHp(7, 1), 70);
    std::set<int> seen;
    // These arguments give one of two values at random. The draws are gathered in a set, so the
    // comparison demands that both appear and nothing else does.
    for (int i = 0; i < 400; ++i)
        seen.insert(CommonFunction::GetColumnHp(4, 2));
    EXPECT_EQ(seen, (std::set<int>{40, 132}));
}

TEST(GameFormulas, DamageFromTheStoredUpgradeLevel) {
    TempDir dir;
    // Must come before the levels are set, so that they are stored in the temporary folder.
    PlayerPrefs::SetDirectory(dir.path());
    struct Case {
        int lv, damage;
    } cases[] = {{1, 0}, {5, 8}, {2, 2}};
    for (auto& k : cases) {
        PlayerData::Instance().DamageLv.SetValue(k.lv);
        EXPECT_EQ(CommonFunction::GetDamage(), k.damage);
    }
}

TEST(GameFormulas, NextFloatOnAHundredthGrid) {
    RandomStream g(5);
    EXPECT_FLOAT_EQ(CommonFunction::NextFloat(g, 0.5f, 0.5f), 0.5f);
    // Begins at the upper limit, which is itself never drawn, so any draw lowers it.
    float lowest = 1;
    for (int i = 0; i < 5000; ++i) {
        float v = CommonFunction::NextFloat(g, 0.125f, 1.0f);
        lowest = std::min(lowest, v);
        EXPECT_LT(v, 1.0f);
        // A float cannot hold most hundredths exactly, hence the small tolerance around the whole
        // number.
        EXPECT_NEAR(v * 100, std::round(v * 100), 1e-3);
    }
    EXPECT_FLOAT_EQ(lowest, 0.12f); // 12.5 rounds to the even 12
}

TEST(GameFormulas, NumberCommonSolutionTable) {
    // Numbers below 10000, negative ones included, stay plain. Above that the unit is chosen
    // before rounding: 999999999 is still in millions, and 999.999999 rounds to 1000.00M. Decimals
    // appear only when the quotient is not whole, so 15500 gives 15.50K but 15000 gives 15K.
    struct Case {
        double v;
        const char* text;
    } cases[] = {{9999, "9999"},     {10000, "10K"},     {15500, "15.50K"},       {15000, "15K"},
                 {2000000, "2M"},    {1234567, "1.23M"}, {999999999, "1000.00M"}, {1e9, "1B"},
                 {-20000, "-20000"}, {-5, "-5"},         {1e15, "1e+15"}};
    for (auto& k : cases)
        EXPECT_EQ(CommonFunction::NumberCommonSolution(k.v), k.text) << k.v;
}

TEST(GameFormulas, FormatTexts) {
    // Only the braces are replaced; the tag and its quotes pass through, and f2 rounds to two
    // decimals.
    EXPECT_EQ(TextFormat::Format("<sprite name=\"y\">{0:f2}", 3.14159), "<sprite name=\"y\">3.14");
    EXPECT_EQ(TextFormat::Format("Prefabs/Role/{0}", std::string_view("Player")), "Prefabs/Role/Player");
    EXPECT_EQ(TextFormat::Format("Image/{0}", 7LL), "Image/7");
}
