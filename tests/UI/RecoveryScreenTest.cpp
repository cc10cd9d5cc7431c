// What the player sees when things on disk are broken: a damaged save comes back from the
// previous one with a hint said once, and a level that cannot be built gives way to the menu
// with a hint and a log line naming the asset.
#include "Balance/Const.h"
#include "DailyFixture.h"
#include "Level/LoadLevelScene.h"
#include "Platform/App/Headless/DefaultRoots.h"
#include "Platform/Storage/KeyValueFile.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Support/LogCapture.h"

#include <filesystem>
#include <fstream>

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// The previous save holds level 6; the current one is one flipped byte away from it.
class RestoredSaveTest : public DailyFixture {
protected:
    RestoredSaveTest() {
        KeyValueMap entries{{"key_SceneLevel", 6}, {"LevelID1", 6}, {"Gold", 370}};
        std::vector<uint8_t> image;
        KeyValueFile::Encode(entries, image);
        const std::string previous(image.begin(), image.end());
        std::string current = previous;
        current[12] ^= 0x20;
        const std::string file = store.File(std::string(KeyValueStore::kFileName));
        WriteFile(file, current);
        WriteFile(file + std::string(KeyValueStore::kPreviousSuffix), previous);
    }
    LogCapture log;
};

TEST_F(RestoredSaveTest, ProgressComesBackFromThePreviousSaveAndThePlayerIsToldOnce) {
    EXPECT_EQ(PlayerData::Instance().SceneLevel.GetValue(), 6);
    EXPECT_EQ(LevelManager::Instance().LevelID.GetValue(), 6);
    EXPECT_TRUE(log.HasError("restored")) << log.Dump();
    const auto hints = Hints();
    EXPECT_NE(std::find(hints.begin(), hints.end(), std::string(Const::Str_StoreRestored)), hints.end())
        << "hints on screen: " << hints.size();
    Seconds(4); // the hint floats away
    Relaunch();
    EXPECT_TRUE(Hints().empty()) << "said once: " << Hints().front();
}

// A level whose squad template or game scene cannot be read.
class BrokenLevelTest : public DailyFixture, public ::testing::WithParamInterface<const char*> {
protected:
    BrokenLevelTest() {
        WriteFile(overrides.File(GetParam()), "{ not json");
        resourceRoots = {overrides.path()};
        for (const auto& root : DefaultResourceRoots())
            resourceRoots.push_back(root);
        log.ExpectError(GetParam());
    }
    TempDir overrides;
    LogCapture log;
};

TEST_P(BrokenLevelTest, TheLoadingScreenGivesWayToTheMenuWithAHint) {
    EXPECT_FALSE(Showing("LoadingUI"));
    const int bound = static_cast<int>(LoadLevelScene::kReadySeconds * 60) + 60;
    app->RunUntil([] { return LoadLevelScene::Instance().failed(); }, bound);
    ASSERT_TRUE(LoadLevelScene::Instance().failed()) << log.Dump();
    EXPECT_TRUE(Showing("MenuUI"));
    EXPECT_FALSE(Showing("LoadingUI"));
    EXPECT_EQ(Hints(), std::vector<std::string>{std::string(Const::Str_LevelLoadFailed)});
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Level] level 1 could not be prepared"})) << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(Assets, BrokenLevelTest,
                         ::testing::Values("Prefabs/Role/Player.json", "Scenes/Game.json"));

} // namespace
