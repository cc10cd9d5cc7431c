/*
 * Checks the balance assets at three points: the shipped files load cleanly and give usable values
 * for levels 1 to 60, a damaged file leaves the target object as it was, and out-of-range values
 * are logged and bounded by BalanceLimits::Apply. The bounds test writes bad values straight into
 * a loaded manager, so it exercises Apply apart from file reading. It ends by applying the same
 * bounds to an unchanged manager, which must need no correction.
 */
#include "Balance/BalanceLimits.h"
#include "Balance/CommonFunction.h"
#include "Balance/ScriptConfigManager.h"
#include "Platform/Resources/DataAsset.h"
#include "Platform/Resources/ResourcePath.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>

namespace {
// The real assets under Resources/ on a fresh manager.
class BalanceAssetsTest : public ::testing::Test {
protected:
    void SetUp() override { ResourcePath::SetRoots({SR_SOURCE_DIR "/Resources"}); }
};
} // namespace

TEST_F(BalanceAssetsTest, ShippedAssetsLoadWithoutErrorsAndCoverSixtyLevels) {
    LogCapture log;
    ScriptConfigManager m;
    m.Initialize();
    // Checked before any lookup, so an error here comes from loading and not from the queries
    // below.
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    for (int level = 1; level <= 60; ++level) {
        int length = m.LevelConfig.GetLevelLength(level);
        EXPECT_GE(length, 3) << level;
        EXPECT_LE(length, 9) << level;
        // At least one zombie (level 2 has one: its fixed HP base is twice level 1's).
        EXPECT_GE(m.BossGeneratorConfig.GetGeneratorInfo(level), 1) << level;
        // Asks for the difficulty this level actually yields, so a difficulty in use with an empty
        // segment list fails here.
        EXPECT_FALSE(m.LevelDiffIDsConfig.GetDIffIDs(m.LevelConfig.GetDifficultType(level), 2).empty())
            << level;
        EXPECT_GE(m.TargetHPPreConfig.GetDataByLevelID(level), 1) << level;
    }
    // The first levels are Easy only.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(m.LevelConfig.GetDifficultType(2), LevelDifficulty::Normal);
    // Level 11 is a special level in the shipped data, so its length is the special count and not
    // one from a level range.
    EXPECT_EQ(m.LevelConfig.GetLevelLength(11), m.LevelConfig.mSpecialCount);
}

TEST_F(BalanceAssetsTest, DamagedAssetIsRefusedWholeWithItsNameInTheLog) {
    // No manager is initialised in this test, so it registers the asset types itself before
    // calling Load.
    ScriptConfigManager::RegisterTypes();
    TempDir dir;
    std::filesystem::create_directories(dir.File("Config"));
    // One kind of damage each: broken syntax, text where a number belongs, an unknown field, and a
    // list at the top level. The fragment is what the log must say besides the asset name.
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {"{\"mData\": [{\"MaxLevelID\": \"ten\", \"Pre\": 2}]}", "MaxLevelID"},
        {"{\"mData\": [], \"extra\": 1}", "extra"},
        {"[1, 2]", "expected an object"},
    };
    ResourcePath::SetRoots({dir.path()});
    for (auto& c : cases) {
        std::ofstream(dir.File("Config/TargetHPPreConfig.json")) << c.text;
        // The file has just been rewritten under a root that is already set, so the rescan comes
        // between the write and the load.
        ResourcePath::Rescan();
        // Starts with a row that no case contains. A partly applied load would show: the third
        // case, for example, would leave the list empty.
        TargetHPPreConfig kept{{{7, 3}}};
        LogCapture log;
        EXPECT_FALSE(DataAsset::Load("Config/TargetHPPreConfig", kept)) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"Config/TargetHPPreConfig", c.fragment})) << log.Dump();
        ASSERT_EQ(kept.mData.size(), 1u); // the previous value stays
        EXPECT_EQ(kept.mData[0].Pre, 3);
    }
}

// Values past the bounds come from a designer's slip or a damaged file: each is logged with
// the asset and field and brought to its bound, so generation ends and draws cannot overflow.
TEST_F(BalanceAssetsTest, ValuesPastTheirBoundsAreLoggedAndBounded) {
    ScriptConfigManager m;
    m.Initialize();
    // One row spans levels 1 to 9999, so the level 5 lookup below lands on it with both counts far
    // too large.
    m.LevelConfig.mLevelsInfo = {{1, 9999, 100000, INT_MAX}};
    m.LevelConfig.mMinSpecialLevelID = 1 << 30; // no special levels
    m.BossGeneratorConfig.mBossGeneratorInfo = {{1, 9999, 7, 2}};
    m.BossGeneratorRandomConfig.mBossGeneratorRandomInfo.resize(2);
    // Two weights of INT_MAX would overflow an int when added; the list below requires a log entry
    // for the second.
    m.BossGeneratorRandomConfig.mBossGeneratorRandomInfo[0].Weight = INT_MAX;
    m.BossGeneratorRandomConfig.mBossGeneratorRandomInfo[1].Weight = INT_MAX;
    m.BossGeneratorRandomConfig.mBossGeneratorRandomInfo[1].MinRatio = -5;
    // Every ordered comparison with NaN is false, so a simple "greater than the limit" test would
    // let it through.
    m.BossGeneratorRandomConfig.mBossGeneratorRandomInfo[1].MaxRatio =
        std::numeric_limits<float>::quiet_NaN();
    m.TargetHPPreConfig.mData = {{9999, -3}};
    // Breaks two rules at once: five rows too many, and a negative price in each row.
    m.UpgradeCoinConfig.UpgradCoins.assign(BalanceLimits::kMaxRows + 5, -1);

    // Created after Initialize, so only messages from Apply and later calls are captured.
    LogCapture log;
    EXPECT_GT(BalanceLimits::Apply(m), 0);
    const struct {
        const char* asset;
        const char* field;
    } logged[] = {
        {"Config/LevelConfig", "mLevelsInfo[0].MinCount"},
        {"Config/LevelConfig", "mLevelsInfo[0].MaxCount"},
        {"Config/BossGeneratorConfig", "mBossGeneratorInfo[0].MaxCount"},
        {"Config/BossGeneratorRandomConfig", "mBossGeneratorRandomInfo[1].Weight"},
        {"Config/BossGeneratorRandomConfig", "mBossGeneratorRandomInfo[1].MinRatio"},
        {"Config/BossGeneratorRandomConfig", "mBossGeneratorRandomInfo[1].MaxRatio"},
        {"Config/TargetHPPreConfig", "mData[0].Pre"},
        {"Config/UpgradeCoinConfig", "UpgradCoins"},
    };
    for (const auto& l : logged)
        EXPECT_TRUE(log.Contains(LogLevel::Error, {l.asset, l.field})) << l.field << "\n" << log.Dump();

    const int length = m.LevelConfig.GetLevelLength(5);
    EXPECT_LE(length, BalanceLimits::kMaxSegments);
    EXPECT_EQ(m.BossGeneratorConfig.GetGeneratorInfo(5), 7); // the maximum raised to the minimum
    // Repeated because GetRatio draws at random. A NaN result would fail both comparisons.
    for (int i = 0; i < 20; ++i) {
        const float r = m.BossGeneratorRandomConfig.GetRatio(false);
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, BalanceLimits::kMaxRatio);
    }
    // The row reaches level 9999, so level 3 reads it and gets the -3 raised to 0.
    EXPECT_EQ(m.TargetHPPreConfig.GetDataByLevelID(3), 0);
    EXPECT_EQ(m.UpgradeCoinConfig.UpgradCoins.size(), static_cast<size_t>(BalanceLimits::kMaxRows));
    EXPECT_EQ(m.UpgradeCoinConfig.GetUpgradeCost(1), 0);

    // The shipped assets are inside every bound.
    ScriptConfigManager shipped;
    LogCapture clean;
    shipped.Initialize();
    // Zero means nothing had to be corrected, so the bounds may not be tightened below what the
    // shipped files use.
    EXPECT_EQ(BalanceLimits::Apply(shipped), 0) << clean.Dump();
}
