// The key/value store: typed round trips through the file, wrong-type reads, deletion,
// damaged files set aside, failed saves and the debounced save.
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/KeyValueFile.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // A second store on the same folder sees only what reached the file.
    [[nodiscard]] std::unique_ptr<KeyValueStore> Reopen() const {
        return std::make_unique<KeyValueStore>(dir.path());
    }
    [[nodiscard]] std::string FilePath() const { return dir.File(std::string(KeyValueStore::kFileName)); }

    TempDir dir;
    KeyValueStore store{dir.path()};
};

TEST_F(KeyValueStoreTest, IntegersRoundTripThroughTheFile) {
    const int32_t values[] = {0, 1, -1, std::numeric_limits<int32_t>::max(),
                              std::numeric_limits<int32_t>::min()};
    for (size_t i = 0; i < std::size(values); ++i)
        store.SetInt("i" + std::to_string(i), values[i]);
    store.Save();
    auto loaded = Reopen();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(loaded->GetInt("i" + std::to_string(i), 12345), values[i]) << i;
}

TEST_F(KeyValueStoreTest, FloatsRoundTripBitForBit) {
    const float values[] = {0.0f,
                            -0.0f,
                            0.5f,
                            -1.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    for (size_t i = 0; i < std::size(values); ++i)
        store.SetFloat("f" + std::to_string(i), values[i]);
    store.Save();
    auto loaded = Reopen();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(Bits(loaded->GetFloat("f" + std::to_string(i), 7.0f)), Bits(values[i])) << i;
}

TEST_F(KeyValueStoreTest, TextRoundTripsWhateverItHolds) {
    const std::string values[] = {"",
                                  "plain",
                                  "已领取",
                                  std::string("nul\0inside", 10),
                                  std::string(100000, 'x'),
                                  R"({"CurSignIn":[],"StartTime":"2024/5/1"})"};
    for (size_t i = 0; i < std::size(values); ++i)
        store.SetString("s" + std::to_string(i), values[i]);
    store.SetString("", "empty key is a key like any other");
    store.Save();
    auto loaded = Reopen();
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(loaded->GetString("s" + std::to_string(i), "default"), values[i]) << i;
    EXPECT_EQ(loaded->GetString(""), "empty key is a key like any other");
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheCallersDefault) {
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("text", "7");
    struct Case {
        const char* key;
        int32_t asInt;
        float asFloat;
        const char* asText;
    };
    // Each row: what the three typed reads return with defaults -1, -1.5 and "none".
    const Case cases[] = {
        {"int", 5, -1.5f, "none"},
        {"float", -1, 2.5f, "none"},
        {"text", -1, -1.5f, "7"},
        {"absent", -1, -1.5f, "none"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(store.GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(store.GetFloat(c.key, -1.5f), c.asFloat) << c.key;
        EXPECT_EQ(store.GetString(c.key, "none"), c.asText) << c.key;
        EXPECT_EQ(store.HasKey(c.key), std::string(c.key) != "absent") << c.key;
    }
}

TEST_F(KeyValueStoreTest, WritingAnotherTypeReplacesTheEntry) {
    store.SetInt("k", 3);
    store.SetString("k", "three");
    store.Save();
    auto loaded = Reopen();
    EXPECT_EQ(loaded->GetInt("k", -1), -1);
    EXPECT_EQ(loaded->GetString("k"), "three");
    EXPECT_EQ(loaded->Count(), 1u);
}

TEST_F(KeyValueStoreTest, DeletionsReachTheFile) {
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetString("c", "3");
    store.Save();

    store.DeleteKey("b");
    store.DeleteKey("never there");
    store.Save();
    auto loaded = Reopen();
    EXPECT_TRUE(loaded->HasKey("a"));
    EXPECT_FALSE(loaded->HasKey("b"));
    EXPECT_EQ(loaded->GetString("c"), "3");

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.Save();
    EXPECT_EQ(Reopen()->Count(), 0u);
}

TEST_F(KeyValueStoreTest, UnsavedChangesStayInMemoryUntilSave) {
    store.SetInt("a", 1);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(Reopen()->HasKey("a"));
    store.Save();
    EXPECT_FALSE(store.IsDirty());
    // Writing the value already held is not a change.
    store.SetInt("a", 1);
    store.SetString("none", "x");
    store.Save();
    store.SetString("none", "x");
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(KeyValueStoreTest, FileHasTheDocumentedLayout) {
    store.SetInt("a", -2);
    store.SetFloat("b", 1.0f);
    store.SetString("c", "hi");
    store.Save();
    const std::vector<uint8_t> expected = {
        'S', 'R', 'K', 'V',  1,    0,    3,    0, 0, 0, // magic, version 1, 3 entries
        1,   1,   'a', 0xFE, 0xFF, 0xFF, 0xFF,          // int "a" = -2
        2,   1,   'b', 0x00, 0x00, 0x80, 0x3F,          // float "b" = 1.0
        3,   1,   'c', 2,    'h',  'i',                 // text "c" = "hi"
    };
    std::vector<uint8_t> bytes = ReadBytes(FilePath());
    ASSERT_EQ(bytes.size(), expected.size() + 4);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
    const uint32_t crc = KeyValueFile::Crc32(expected.data(), expected.size());
    EXPECT_EQ(bytes[expected.size()] | bytes[expected.size() + 1] << 8 | bytes[expected.size() + 2] << 16 |
                  static_cast<uint32_t>(bytes[expected.size() + 3]) << 24,
              crc);
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(KeyValueFile::Crc32(check, sizeof check), 0xCBF43926u); // the standard CRC-32 check value
}

TEST_F(KeyValueStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    store.SetInt("gold", 1234);
    store.SetString("sign", "2024/5/1");
    store.Save();
    const std::vector<uint8_t> good = ReadBytes(FilePath());
    ASSERT_GT(good.size(), 20u);

    struct Damage {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    auto flipped = [&](size_t at) {
        auto b = good;
        b[at] ^= 0x40;
        return b;
    };
    auto cut = [&](size_t size) { return std::vector<uint8_t>(good.begin(), good.begin() + size); };
    auto newer = good;
    newer[4] = 2; // version 2, from a later build
    const Damage damages[] = {
        {"empty file", {}, "truncated"},
        {"cut inside the header", cut(7), "truncated"},
        {"cut inside an entry", cut(good.size() - 6), "checksum"},
        {"last byte missing", cut(good.size() - 1), "checksum"},
        {"flipped entry byte", flipped(15), "checksum"},
        {"flipped checksum", flipped(good.size() - 1), "checksum"},
        {"wrong magic", flipped(0), "wrong magic"},
        {"unknown version", newer, "unsupported version 2"},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        TempDir caseDir;
        const std::string file = caseDir.File(std::string(KeyValueStore::kFileName));
        WriteBytes(file, d.bytes);

        LogCapture log;
        KeyValueStore damaged(caseDir.path());
        EXPECT_EQ(damaged.Count(), 0u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Storage]", file, d.reason})) << log.Dump();

        // The damaged bytes are kept under a new name; nothing is deleted.
        const auto names = caseDir.List();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0].rfind(std::string(KeyValueStore::kFileName) + ".damaged-", 0), 0u) << names[0];
        EXPECT_EQ(ReadBytes(caseDir.File(names[0])), d.bytes);

        // The fresh store saves a good file beside it.
        damaged.SetInt("gold", 1);
        damaged.Save();
        EXPECT_EQ(KeyValueStore(caseDir.path()).GetInt("gold"), 1);
        EXPECT_EQ(caseDir.List().size(), 2u);
    }
}

TEST_F(KeyValueStoreTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    for (int i = 0; i < 2; ++i) {
        WriteBytes(FilePath(), {'j', 'u', 'n', 'k'});
        LogCapture log;
        KeyValueStore damaged(dir.path());
    }
    const auto names = dir.List();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0], names[1]);
}

TEST_F(KeyValueStoreTest, FailedSaveKeepsTheChangesAndRetriesAfterTheDelay) {
    WriteBytes(dir.File("blocker"), {'x'});
    LogCapture log;
    KeyValueStore blocked(dir.File("blocker") + "/sub"); // a folder cannot be made under a file
    log.Clear();
    blocked.SetInt("a", 1);
    blocked.Save();
    EXPECT_TRUE(blocked.IsDirty());
    EXPECT_EQ(blocked.GetInt("a"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.Dump();

    // Driven every frame for three seconds, it tries about once a second, not every frame.
    for (int frame = 0; frame <= 180; ++frame)
        blocked.Tick(10.0 + frame / 60.0);
    EXPECT_GE(log.Count(LogLevel::Error), 3);
    EXPECT_LE(log.Count(LogLevel::Error), 4);
}

TEST_F(KeyValueStoreTest, TickSavesAboutOneSecondAfterTheFirstChange) {
    store.Tick(5.0); // clean: nothing happens
    store.SetInt("a", 1);
    store.Tick(10.0);
    store.SetInt("b", 2); // a later change does not push the save back
    store.Tick(10.5);
    store.Tick(10.99);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(Reopen()->HasKey("a"));
    store.Tick(11.0);
    EXPECT_FALSE(store.IsDirty());
    auto loaded = Reopen();
    EXPECT_EQ(loaded->GetInt("a"), 1);
    EXPECT_EQ(loaded->GetInt("b"), 2);

    // The next change waits its own second.
    store.SetInt("a", 3);
    store.Tick(11.5);
    store.Tick(12.0);
    EXPECT_TRUE(store.IsDirty());
    store.Tick(12.5);
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(KeyValueStoreTest, MovingFolderSavesPendingChangesToTheOldOne) {
    TempDir other;
    store.SetInt("a", 1);
    store.SetDirectory(other.path());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(Reopen()->GetInt("a"), 1);
}

TEST(PlayerPrefsTest, FacadeWritesToTheChosenFolder) {
    TempDir first, second;
    PlayerPrefs::SetDirectory(first.path());
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("coins", 9);
    PlayerPrefs::SetFloat("speed", 0.5f);
    PlayerPrefs::SetString("name", "队长");
    PlayerPrefs::Save();
    PlayerPrefs::SetDirectory(second.path());
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

    PlayerPrefs::SetDirectory(first.path());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "队长");
    PlayerPrefs::DeleteKey("coins");
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
}

} // namespace
