// The table store on the real tables built from data/tables: loading, every query, absent
// ids and tables, and damaged assets that are logged while the game goes on.
#include "Config/ConfigLoadTool.h"
#include "Config/ConfigManger.h"
#include "Platform/Core/Random.h"
#include "Platform/Resources/ResourcePath.h"
#include "Platform/Serialization/TableChecksums.h"
#include "Support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <unistd.h>

using namespace Config;
namespace fs = std::filesystem;

namespace {
// Earlier roots win, so a table generated into the build tree is found ahead of a file of the same
// name in the source tree.
const std::vector<std::string> kRealRoots = {SR_BINARY_DIR "/Resources", SR_SOURCE_DIR "/Resources"};

// Keeps the order of the list, so callers can check sorting as well as content.
std::vector<uint32_t> Ids(const std::vector<const ShopData*>& list) {
    std::vector<uint32_t> ids;
    for (auto* d : list)
        ids.push_back(d->ID);
    return ids;
}

// Binary mode keeps the bytes exact. A file that cannot be opened gives an empty vector, not a
// failure, so the tests that count back from the end assert a size first.
std::vector<char> ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, destroyed at the end of its statement. The file is therefore flushed
// and closed before this returns, and a load that follows reads all the bytes.
void WriteAll(const fs::path& p, const std::vector<char>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

// The manager is one object for the whole process, so tables left by one test would be visible to
// the next. Both ends of the fixture empty it.
class ConfigTables : public ::testing::Test {
protected:
    void SetUp() override {
        ResourcePath::SetRoots(kRealRoots);
        ConfigManger::Instance().Clear();
    }
    void TearDown() override {
        ConfigManger::Instance().Clear();
        // Derived fixtures point the roots at a temporary folder; this puts the real ones back for
        // whichever test runs next.
        ResourcePath::SetRoots(kRealRoots);
    }
    ConfigManger& cm = ConfigManger::Instance();
};

TEST_F(ConfigTables, LoadsEveryTableOfTheBuildWithoutErrors) {
    LogCapture log;
    cm.Initialize();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    // A table whose asset is missing is only a warning, so counting errors alone would let it
    // through.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    EXPECT_NE(cm.GetConfig<ConstStringDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<TestConfigDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<DefaultModelDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<PeopleDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<ShopDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<SkillDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<StartRewardDataConfig>(), nullptr);
}

TEST_F(ConfigTables, LookupsByIdAndAbsentIds) {
    cm.LoadConfig();
    const ShopData* weapon = cm.GetData<ShopData>(101);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->ShopTogType, EShopTogType::Weapon);
    EXPECT_EQ(weapon->Number, 2);
    EXPECT_EQ(weapon->Model_Gun, "Gun_2");
    const ShopData* skin = cm.GetData<ShopData>(201);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->ShopTogType, EShopTogType::Skin);
    EXPECT_EQ(skin->Model_Player, "Role_2");
    const ShopData* sign = cm.GetData<ShopData>(202);
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(sign->ShopType, EShopType::Other);

    // Capturing starts after the load, so the count below covers the lookups alone. An absent id
    // is an ordinary answer: null, without a log line.
    LogCapture log;
    EXPECT_EQ(cm.GetData<ShopData>(999999), nullptr);
    EXPECT_EQ(cm.GetData<SkillData>(0), nullptr);
    // Ids in this table are the block numbers 2, 4, 8 and so on, which makes 3 a gap between two
    // valid keys.
    EXPECT_EQ(cm.GetData<DefaultModelData>(3), nullptr);
    EXPECT_EQ(cm.GetConfig<SkillDataConfig>()->GetSkillDataByID(4242), nullptr);
    EXPECT_EQ(log.lines().size(), 0u) << log.Dump();
}

TEST_F(ConfigTables, ListsAreCachedAndInTableOrder) {
    cm.LoadConfig();
    const auto* first = cm.GetDataList<ShopData>();
    const auto* second = cm.GetDataList<ShopData>();
    ASSERT_NE(first, nullptr);
    // Addresses are compared, not contents: repeated calls must hand out the same vector, and the
    // manager must pass on the table's own list instead of a copy.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, &cm.GetConfig<ShopDataConfig>()->GetDataList());
    ASSERT_GE(first->size(), 3u);
    EXPECT_EQ((*first)[0]->ID, 101u); // the CSV's first row
    EXPECT_EQ(cm.GetConfig<ShopDataConfig>(), cm.GetConfig<ShopDataConfig>());
}

TEST_F(ConfigTables, ShopQueriesByTabKindAndUnlockLevel) {
    cm.LoadConfig();
    auto* shop = cm.GetConfig<ShopDataConfig>();
    ASSERT_NE(shop, nullptr);
    // Every tab has items of every kind, in table order.
    for (auto tab : {EShopTogType::Weapon, EShopTogType::Skin, EShopTogType::Special}) {
        auto all = shop->GetListByType(tab);
        EXPECT_FALSE(all.empty());
        // Adds up the rows found per kind. Equality with the whole tab below means that no row has
        // a kind outside the three and none is returned under two kinds.
        size_t byKind = 0;
        for (auto kind : {EShopType::Free, EShopType::Coin, EShopType::Other}) {
            auto some = shop->GetListByType(kind, tab);
            EXPECT_FALSE(some.empty()) << static_cast<int>(tab) << "/" << static_cast<int>(kind);
            for (auto* d : some)
                EXPECT_TRUE(d->ShopType == kind && d->ShopTogType == tab);
            byKind += some.size();
        }
        EXPECT_EQ(byKind, all.size());
        auto ids = Ids(all);
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())); // the CSV lists each tab by id
    }
    // The level asked for counts as a match too, so getting 2 for level 1 also says that no
    // candidate unlocks at exactly 1.
    const ShopData* next = shop->GeNextUnlockWeapon(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->UnlockLevel, 2);
    // Unlock levels in the table end at 50, which DataSetsMakeAGame checks, so nothing is left at
    // 51.
    EXPECT_EQ(shop->GeNextUnlockWeapon(51), nullptr);
}

TEST(ShopDataConfig, NextUnlockPicksTheSmallestLevelAtOrAboveAndTheFirstOfEquals) {
    ShopDataConfig shop;
    // Sets only the two fields the query and the key need; the others keep their defaults.
    auto item = [](uint32_t id, int unlock) {
        ShopData d;
        d.ID = id;
        d.UnlockLevel = unlock;
        return d;
    };
    shop.AddData(item(1, 8));
    shop.AddData(item(2, 3));
    shop.AddData(item(3, 5));
    shop.AddData(item(4, 5));
    // Had this replaced the first record 2, the query for 0 below would give 3; had it been added
    // beside it, the query for 9 would find level 99 and the list would hold five.
    shop.AddData(item(2, 99)); // a key already present is ignored
    ASSERT_NE(shop.GeNextUnlockWeapon(5), nullptr);
    // Levels in order of adding are 8, 3, 5, 5. At or above 5 remain 8, 5 and 5; the smallest is
    // shared by ids 3 and 4, and the one added first wins.
    EXPECT_EQ(shop.GeNextUnlockWeapon(5)->ID, 3u);
    // No item has level 4, so the answer moves up to the next level present, 5.
    EXPECT_EQ(shop.GeNextUnlockWeapon(4)->ID, 3u);
    EXPECT_EQ(shop.GeNextUnlockWeapon(0)->ID, 2u);
    EXPECT_EQ(shop.GeNextUnlockWeapon(8)->ID, 1u);
    EXPECT_EQ(shop.GeNextUnlockWeapon(9), nullptr);
    EXPECT_EQ(shop.GetDataList().size(), 4u);
    shop.AddData(std::unique_ptr<ShopData>()); // empty: ignored
    // Counts the store itself, because the list requested above is cached and could hide an extra
    // entry.
    EXPECT_EQ(shop.m_Datas.size(), 4u);
}

TEST_F(ConfigTables, DataSetsMakeAGame) {
    cm.LoadConfig();
    // The powers of two from 2 to 2048, eleven in all. Default models, weapons and skins must each
    // cover this whole set.
    const std::set<int> numbers = {2, 4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};
    for (int n : numbers) {
        // The block number itself is the key of this table.
        const DefaultModelData* d = cm.GetData<DefaultModelData>(static_cast<uint32_t>(n));
        ASSERT_NE(d, nullptr) << n;
        EXPECT_FALSE(d->Model_Gun.empty());
        EXPECT_FALSE(d->Model_Player.empty());
    }
    std::set<int> weaponNumbers, skinNumbers;
    for (auto* d : *cm.GetDataList<ShopData>()) {
        EXPECT_TRUE(numbers.count(d->Number)) << d->ID;
        EXPECT_GE(d->UnlockLevel, 0);
        EXPECT_LE(d->UnlockLevel, 50);
        EXPECT_FALSE(d->Icon.empty()) << d->ID;
        if (d->ShopTogType == EShopTogType::Weapon) weaponNumbers.insert(d->Number);
        if (d->ShopTogType == EShopTogType::Skin) skinNumbers.insert(d->Number);
        // Rows 101 and 201 are exempt, so they are the only Coin rows that may have a price of
        // zero.
        if (d->ShopType == EShopType::Coin && d->ID != 101 && d->ID != 201) {
            EXPECT_GT(d->Price, 0) << d->ID;
        }
    }
    // Sets drop repeats, so several items may share a number. Equality fails both for a number
    // without a weapon and for a weapon with a number outside the set.
    EXPECT_EQ(weaponNumbers, numbers);
    EXPECT_EQ(skinNumbers, numbers);
    ASSERT_NE(cm.GetDataList<SkillData>(), nullptr);
    EXPECT_GE(cm.GetDataList<SkillData>()->size(), 6u);
    for (auto* s : *cm.GetDataList<SkillData>())
        EXPECT_FALSE(s->EffectName.empty());
    ASSERT_NE(cm.GetDataList<StartRewardData>(), nullptr);
    EXPECT_FALSE(cm.GetDataList<StartRewardData>()->empty());
}

TEST_F(ConfigTables, TextsHaveTheirNewlineMarkersReplaced) {
    cm.LoadConfig();
    // The two rows use different markers, slash-n here and backslash-n below. Both must read back
    // as one real newline character, with the {0} placeholder untouched.
    const ConstStringData* level = cm.GetData<ConstStringData>(9);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Content, "等级\n{0}"); // written "等级/n{0}" in the table
    const TestConfigData* test = cm.GetData<TestConfigData>(2);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->Content, "Hello\nWorld"); // written with a backslash-n
}

TEST(StartRewardDataConfig, DrawsByWeight) {
    StartRewardDataConfig rewards;
    // Weights 1, 0 and 3 add up to 4, so id 2 should come up in a quarter of the draws, id 8 in
    // three quarters and id 4 not at all.
    for (auto [id, rate] : {std::pair{2u, 1}, {4u, 0}, {8u, 3}}) {
        StartRewardData d;
        d.ID = id;
        d.Rate = rate;
        rewards.AddData(d);
    }
    // A fixed seed repeats the same draws on each run, so the bounds below cannot fail by chance
    // now and then.
    Random::InitState(12345);
    std::map<uint32_t, int> counts;
    for (int i = 0; i < 8000; ++i)
        ++counts[rewards.GetRandom()];
    // Indexing the map creates a missing entry with count 0, so an id that was not drawn compares
    // cleanly.
    EXPECT_EQ(counts[4], 0);
    EXPECT_EQ(counts[2] + counts[8], 8000);
    // About 6000 draws against 2000 give 3. The bounds 2.6 and 3.4 allow id 2 roughly 1820 to 2220
    // of the 8000.
    double ratio = static_cast<double>(counts[8]) / counts[2];
    EXPECT_GT(ratio, 2.6);
    EXPECT_LT(ratio, 3.4);

    // No Rate is set on these rows. With no weight to draw by, the first row in table order is the
    // answer.
    StartRewardDataConfig zeros;
    for (uint32_t id : {7u, 9u}) {
        StartRewardData d;
        d.ID = id;
        zeros.AddData(d);
    }
    EXPECT_EQ(zeros.GetRandom(), 7u);

    StartRewardDataConfig none;
    LogCapture log;
    // An empty table has no id to give, so 0 stands for "nothing" and an error is logged.
    EXPECT_EQ(none.GetRandom(), 0u);
    EXPECT_TRUE(log.HasError("StartRewardData is empty"));
}

// Puts a temporary folder ahead of the real roots, so a test can replace single assets while the
// other tables still come from the build. Files are written after the roots are set, so a test
// calls ResourcePath::Rescan() before it loads a newly added one.
class ConfigDamage : public ConfigTables {
protected:
    void SetUp() override {
        ConfigTables::SetUp();
        // The process id keeps test processes running side by side out of each other's folder.
        // Removing it first clears what an earlier run with the same id may have left.
        _root = fs::temp_directory_path() / ("sr-config-test-" + std::to_string(::getpid()));
        fs::remove_all(_root);
        fs::create_directories(_root / "Config");
        // Our root first, then the real ones: a file here hides the built table.
        std::vector<std::string> roots = {_root.string()};
        roots.insert(roots.end(), kRealRoots.begin(), kRealRoots.end());
        ResourcePath::SetRoots(roots);
    }
    void TearDown() override {
        // The base class goes first: it points the roots back at the real folders before this one
        // disappears.
        ConfigTables::TearDown();
        fs::remove_all(_root);
    }
    // Goes to the build tree directly instead of through ResourcePath, so it still finds the
    // intact file when an override hides it.
    fs::path Built(const char* name) { return fs::path(SR_BINARY_DIR) / "Resources" / "Config" / name; }
    fs::path _root;
};

// One flipped byte inside a string keeps the graph readable, so only the checksum list beside
// the asset can tell: the table is refused, not loaded with a changed price or text.
TEST_F(ConfigDamage, AFlippedByteFailsTheChecksumBesideTheAsset) {
    std::vector<char> bytes = ReadAll(Built("ShopData.bytes"));
    ASSERT_GT(bytes.size(), 100u);
    // An asset is checked against the list in its own folder, so the override needs a copy beside
    // it.
    fs::copy_file(Built("Tables.crc"), _root / "Config" / "Tables.crc");
    // The untouched copy is loaded first as a control. It shows that the override and the copied
    // list agree, so the later refusal can only come from the flipped bit.
    const std::vector<char> good = bytes;
    WriteAll(_root / "Config" / "ShopData.bytes", good);
    ResourcePath::Rescan();
    {
        LogCapture log;
        ConfigManger::Instance().Initialize();
        EXPECT_NE(ConfigManger::Instance().GetConfig<Config::ShopDataConfig>(), nullptr) << log.Dump();
        EXPECT_FALSE(log.HasError("checksum")) << log.Dump();
    }
    // Flips the lowest bit of the byte 20 places before the end; the length stays the same. The
    // size assertion above keeps the index in range.
    bytes[bytes.size() - 20] ^= 0x01;
    WriteAll(_root / "Config" / "ShopData.bytes", bytes);
    ResourcePath::Rescan();
    LogCapture log;
    ConfigManger::Instance().Initialize();
    // ShopData was loaded by the first Initialize and there is no Clear in between, so null here
    // also shows that a second Initialize does not keep the old table.
    EXPECT_EQ(ConfigManger::Instance().GetConfig<Config::ShopDataConfig>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Config/ShopData", "does not match its checksum"}))
        << log.Dump();
    EXPECT_NE(ConfigManger::Instance().GetConfig<Config::SkillDataConfig>(), nullptr) << "the others load";
}

// One load pass reads each list once, but every asset is still checked against the list in
// its own folder: a root overriding one table with a list of that table alone leaves the
// others to the lists beside them.
TEST_F(ConfigDamage, EachAssetIsCheckedAgainstTheListInItsOwnFolder) {
    const std::vector<char> shop = ReadAll(Built("ShopData.bytes"));
    WriteAll(_root / "Config" / "ShopData.bytes", shop);
    // Builds a list of one entry from the bytes just written. The span needs a cast because the
    // file was read as char while the checksum takes uint8_t.
    const std::string line = TableChecksums::Line(
        "ShopData", std::span(reinterpret_cast<const uint8_t*>(shop.data()), shop.size()));
    WriteAll(_root / "Config" / "Tables.crc", std::vector<char>(line.begin(), line.end()));
    ResourcePath::Rescan();
    {
        LogCapture log;
        cm.LoadConfig();
        // The list in this folder has no entry for SkillData. A clean log shows that SkillData was
        // matched against the list in the build folder, where its asset lies.
        EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0) << log.Dump();
        EXPECT_NE(cm.GetConfig<ShopDataConfig>(), nullptr);
        EXPECT_NE(cm.GetConfig<SkillDataConfig>(), nullptr);
    }
    // A damaged list refuses what lies beside it, and only that.
    WriteAll(_root / "Config" / "Tables.crc", std::vector<char>{'x', '\n'});
    // Empties the store, so whatever is found below comes from the second load.
    cm.Clear();
    LogCapture log;
    cm.LoadConfig();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Tables.crc is damaged", "Config/ShopData"})) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.Dump(); // the list, then the table it cost
    EXPECT_EQ(cm.GetConfig<ShopDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<SkillDataConfig>(), nullptr);
}

TEST_F(ConfigDamage, ATruncatedAssetIsLoggedWithItsOffsetAndTheRestLoads) {
    std::vector<char> bytes = ReadAll(Built("ShopData.bytes"));
    ASSERT_GT(bytes.size(), 100u);
    // This root has no checksum list, so the shortened file gets as far as the reader, which
    // reports where the data ran out. The loader then adds a second error naming the table.
    bytes.resize(bytes.size() - 40);
    WriteAll(_root / "Config" / "ShopData.bytes", bytes);
    ResourcePath::Rescan();
    LogCapture log;
    cm.LoadConfig();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Config/ShopData", "at byte"})) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"table ShopData could not be loaded"})) << log.Dump();
    EXPECT_EQ(cm.GetConfig<ShopDataConfig>(), nullptr);
    // With the table absent, lookups by id and list requests answer null, just as for an unknown
    // id.
    EXPECT_EQ(cm.GetData<ShopData>(101), nullptr);
    EXPECT_EQ(cm.GetDataList<ShopData>(), nullptr);
    // The other tables are there.
    EXPECT_NE(cm.GetData<SkillData>(1), nullptr);
    EXPECT_NE(cm.GetData<DefaultModelData>(2), nullptr);
}

TEST_F(ConfigDamage, AnAssetOfAnotherTableIsRefused) {
    // The asset is well formed and only its file name is wrong. The class name stored inside gives
    // it away, so the error names both the class found and the one expected.
    WriteAll(_root / "Config" / "ShopData.bytes", ReadAll(Built("SkillData.bytes")));
    ResourcePath::Rescan();
    LogCapture log;
    cm.LoadConfig();
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             {"Config/ShopData", "Config.SkillDataConfig", "expected Config.ShopDataConfig"}))
        << log.Dump();
    EXPECT_EQ(cm.GetConfig<ShopDataConfig>(), nullptr);
    EXPECT_NE(cm.GetConfig<SkillDataConfig>(), nullptr);
}

TEST_F(ConfigDamage, GarbageIsLoggedAndNeverCrashes) {
    std::vector<char> junk(300);
    // A fixed pattern, the same on each run: 11, 48, 85 and so on, cut to eight bits by the cast.
    // The first byte is already no valid start, hence the error at byte 0.
    for (size_t i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>(i * 37 + 11);
    WriteAll(_root / "Config" / "SkillData.bytes", junk);
    ResourcePath::Rescan();
    LogCapture log;
    cm.LoadConfig();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Config/SkillData", "at byte 0"})) << log.Dump();
    EXPECT_EQ(cm.GetData<SkillData>(1), nullptr);
    EXPECT_NE(cm.GetData<ShopData>(101), nullptr);
}

TEST_F(ConfigDamage, MissingAssetsMeanAbsentTables) {
    // Leaves out the real roots, so the empty temporary folder is all there is to search. Absence
    // is reported as a warning, unlike damage, which is an error.
    ResourcePath::SetRoots({_root.string()});
    LogCapture log;
    cm.LoadConfig();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, {"no asset for table ShopData"})) << log.Dump();
    EXPECT_EQ(cm.GetConfig<ShopDataConfig>(), nullptr);
    EXPECT_EQ(cm.GetData<ShopData>(101), nullptr);
    EXPECT_EQ(cm.GetDataList<SkillData>(), nullptr);
}

TEST_F(ConfigTables, ATableRegisteredTwiceKeepsTheFirst) {
    auto first = std::make_unique<PeopleDataConfig>();
    PeopleData p;
    p.ID = 1;
    p.Price = 10;
    // The record is copied into the table, so p can be changed and used again for the second one
    // without touching the first.
    first->AddData(p);
    cm.AddConfig<PeopleData>(std::move(first));
    auto second = std::make_unique<PeopleDataConfig>();
    p.Price = 20;
    second->AddData(p);
    // Starts after the first registration, so the error found below belongs to the second.
    LogCapture log;
    cm.AddConfig<PeopleData>(std::move(second));
    EXPECT_TRUE(log.HasError("registered twice"));
    EXPECT_EQ(cm.GetData<PeopleData>(1)->Price, 10);
    // The short name is what follows the dot.
    EXPECT_EQ(ConfigLoadTool::ShortName("Config.ShopData"), "ShopData");
}

TEST_F(ConfigDamage, AnAssetWrittenWithoutMemberTypesLoadsThroughTheRecordFields) {
    // Mono's formatter in its "types when needed" style: primitive fields travel raw, and
    // only the record class says what they are.
    WriteAll(_root / "Config" / "ShopData.bytes",
             ReadAll(fs::path(SR_SOURCE_DIR) / "tests" / "fixtures" / "nrbf" / "ShopData_Untyped.bytes"));
    ResourcePath::Rescan();
    LogCapture log;
    cm.LoadConfig();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
    const ShopData* camo = cm.GetData<ShopData>(203);
    ASSERT_NE(camo, nullptr);
    EXPECT_EQ(camo->ShopType, EShopType::Coin);
    EXPECT_EQ(camo->Price, 1500);
    EXPECT_EQ(camo->ShopTogType, EShopTogType::Skin);
    EXPECT_EQ(camo->Model_Player, "Role_4_Camo");
    EXPECT_EQ(camo->UnlockLevel, 5);
    EXPECT_EQ(camo->Number, 4);
    // The largest uint32 id and the smallest int32 level: raw fields must keep their full range
    // and sign, and an id must not pass through a signed type.
    const ShopData* extreme = cm.GetData<ShopData>(4294967295u);
    ASSERT_NE(extreme, nullptr);
    EXPECT_EQ(extreme->UnlockLevel, INT32_MIN);
}
