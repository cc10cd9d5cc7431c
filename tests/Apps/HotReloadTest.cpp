/*
 * Runs HotReload against copies of the shipped tables and balance, edits those copies as text, and
 * checks what the two config singletons hold afterwards. SetUp copies the files, points the
 * resource roots at the copies and does one good load, so each test starts from the shipped
 * values. A test then changes a file and calls Reload, comparing its result and log with the data
 * now served. TearDown puts the shared roots back and empties the table manager.
 */
#include "HotReload.h"
#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Config/SkillData.h"
#include "Platform/Resources/ResourcePath.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Copies of the real tables and balance in temporary folders: `built` plays the build's
// generated root, `source` the source tree's Resources/, `tables` data/tables/.
class HotReloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The roots are process-wide, so they are kept here for TearDown to restore for later
        // tests.
        _oldRoots = ResourcePath::Roots();
        fs::create_directories(fs::path(source.path()) / "Config");
        for (auto& e : fs::directory_iterator(fs::path(SR_SOURCE_DIR) / "Resources/Config"))
            if (e.path().extension() == ".json")
                fs::copy_file(e.path(), fs::path(source.path()) / "Config" / e.path().filename());
        for (auto& e : fs::directory_iterator(fs::path(SR_SOURCE_DIR) / "data/tables"))
            fs::copy_file(e.path(), fs::path(tables.path()) / e.path().filename());
        ResourcePath::SetRoots({built.path(), source.path()});
        reload = std::make_unique<HotReload>(tables.path());
        reload->Start();
        ASSERT_TRUE(reload->Reload("first load"));
    }
    void TearDown() override {
        ResourcePath::SetRoots(_oldRoots);
        ConfigManger::Instance().Clear(); // its tables came from folders that go now
    }

    static std::string Read(const fs::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Changes only the first match. A missing `from` fails the test, but the ASSERT returns from
    // this helper alone and the caller carries on.
    static void Replace(const fs::path& p, const std::string& from, const std::string& to) {
        std::string text = Read(p);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before a Reload reads it.
        std::ofstream(p, std::ios::trunc) << text;
    }
    fs::path Balance(const char* name) const { return fs::path(source.path()) / "Config" / name; }
    fs::path Table(const char* name) const { return fs::path(tables.path()) / name; }
    // Looks the row up again on each call, so no row pointer is held across a reload; an unknown
    // id gives an empty name.
    static std::string SkillName(uint32_t id) {
        const auto* s = ConfigManger::Instance().GetData<Config::SkillData>(id);
        return s ? s->Name : "";
    }

    // Declared before `reload`, so the folders outlive it: members are destroyed in reverse order.
    TempDir built, source, tables;
    std::unique_ptr<HotReload> reload;

private:
    std::vector<std::string> _oldRoots;
};

TEST_F(HotReloadTest, NewNumbersAndTextsReplaceTheOldOnes) {
    const std::string before = SkillName(1);
    ASSERT_FALSE(before.empty());
    Replace(Balance("LevelConfig.json"), "\"mSpecialCount\": 3", "\"mSpecialCount\": 5");
    Replace(Table("SkillData.csv"), "1," + before + ",", "1,Hot,");
    EXPECT_TRUE(reload->Reload("test"));
    EXPECT_EQ(ScriptConfigManager::Instance().LevelConfig.mSpecialCount, 5);
    EXPECT_EQ(SkillName(1), "Hot");
    EXPECT_TRUE(fs::exists(fs::path(built.path()) / "Config/SkillData.bytes"))
        << "compiled where the build puts it";
}

// Bad data of each kind: logged with its file (and line where there is one); nothing changes.
TEST_F(HotReloadTest, BadDataIsLoggedWithItsPlaceAndTheOldDataStays) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        std::string_view where, what;
    };
    const Case cases[] = {
        {"LevelConfig.json", "\"mSpecialCount\": 3,", "\"mSpecialCount\": 5,,", "Config/LevelConfig",
         "line 4"},
        {"BossGeneratorConfig.json", "\"mBossGeneratorInfo\": [", "\"mBossGeneratorInfo\": [], \"x\": [",
         "BossGeneratorConfig", "no rows"},
        {"SkillData.csv", "\n1,", "\nx,", "SkillData.csv:2", "error"},
    };
    const std::string skill = SkillName(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const bool isTable = std::string_view(c.file).ends_with(".csv");
        const fs::path file = isTable ? Table(c.file) : Balance(c.file);
        const std::string good = Read(file);
        Replace(file, c.from, c.to);
        // A balance case also makes a good table edit, so the check below can tell whether tables
        // were still taken although Reload returned false.
        if (!isTable) Replace(Table("SkillData.csv"), "1," + skill + ",", "1,Changed,");
        LogCapture log;
        EXPECT_FALSE(reload->Reload("test"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, {c.where, c.what})) << log.Dump();
        EXPECT_EQ(ScriptConfigManager::Instance().LevelConfig.mSpecialCount, 3);
        EXPECT_EQ(ScriptConfigManager::Instance().BossGeneratorConfig.mBossGeneratorInfo.empty(), false);
        // A bad table keeps every table; a bad balance asset still lets good tables through.
        EXPECT_EQ(SkillName(1), isTable ? skill : "Changed");
        // Both files go back to their shipped text, because a balance case has edited the table as
        // well.
        std::ofstream(file, std::ios::trunc) << good;
        std::ofstream(Table("SkillData.csv"), std::ios::trunc)
            << Read(fs::path(SR_SOURCE_DIR) / "data/tables/SkillData.csv");
        // The next case expects shipped values in memory too, so a failed restore ends the test
        // here.
        ASSERT_TRUE(reload->Reload("restore"));
    }
}

} // namespace
