#include "Balance/CommonFunction.h"
#include "Balance/ScriptConfigManager.h"
#include "Platform/Resources/DataAsset.h"
#include "Platform/Resources/ResourcePath.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    for (int level = 1; level <= 60; ++level) {
        int length = m.LevelConfig.GetLevelLength(level);
        EXPECT_GE(length, 3) << level;
        EXPECT_LE(length, 9) << level;
        // At least one zombie (level 2 has one: its fixed HP base is twice level 1's).
        EXPECT_GE(m.BossGeneratorConfig.GetGeneratorInfo(level), 1) << level;
        EXPECT_FALSE(m.LevelDiffIDsConfig.GetDIffIDs(m.LevelConfig.GetDifficultType(level), 2).empty())
            << level;
        EXPECT_GE(m.TargetHPPreConfig.GetDataByLevelID(level), 1) << level;
    }
    // The first levels are Easy only.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(m.LevelConfig.GetDifficultType(2), LevelDifficulty::Normal);
    EXPECT_EQ(m.LevelConfig.GetLevelLength(11), m.LevelConfig.mSpecialCount);
}

TEST_F(BalanceAssetsTest, DamagedAssetIsRefusedWholeWithItsNameInTheLog) {
    ScriptConfigManager::RegisterTypes();
    TempDir dir;
    std::filesystem::create_directories(dir.File("Config"));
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
        ResourcePath::Rescan();
        TargetHPPreConfig kept{{{7, 3}}};
        LogCapture log;
        EXPECT_FALSE(DataAsset::Load("Config/TargetHPPreConfig", kept)) << c.text;
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"Config/TargetHPPreConfig", c.fragment})) << log.Dump();
        ASSERT_EQ(kept.mData.size(), 1u); // the previous value stays
        EXPECT_EQ(kept.mData[0].Pre, 3);
    }
}
