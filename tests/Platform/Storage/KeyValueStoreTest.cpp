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
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A file that cannot be opened gives an empty vector and no error, so callers have to check the
// size or the contents.
std::vector<uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces whatever the file held. The stream closes on return, so a store opened next sees all
// the bytes.
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The raw bit pattern, for comparisons where == misleads: NaN never equals itself, and 0.0 equals
// -0.0. The copy through memcpy avoids reading the float through a pointer of another type.
uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// Gives each test a temporary folder and a store bound to it. What a test has saved is checked
// through Reopen or from the raw bytes, since the first store would also answer from memory.
class KeyValueStoreTest : public ::testing::Test {
protected:
    // A second store on the same folder sees only what reached the file.
    [[nodiscard]] std::unique_ptr<KeyValueStore> Reopen() const {
        return std::make_unique<KeyValueStore>(dir.path());
    }
    [[nodiscard]] std::string FilePath() const { return dir.File(std::string(KeyValueStore::kFileName)); }

    // Must stay declared before the store: members are built in this order and destroyed in
    // reverse, so the folder exists for as long as the store does.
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
    // The default 12345 is none of the stored values, so a lost key cannot pass as a match.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(loaded->GetInt("i" + std::to_string(i), 12345), values[i]) << i;
}

TEST_F(KeyValueStoreTest, FloatsRoundTripBitForBit) {
    // Includes values that a conversion through text or a plain comparison could lose: negative
    // zero, the smallest denormal, infinity and NaN.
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
    // The text with a NUL needs its length of 10, or it would end after "nul". The 100000
    // characters are more than a 16-bit length could express.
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
    // With "default" as the fallback, a stored empty text can be told from a missing key.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(loaded->GetString("s" + std::to_string(i), "default"), values[i]) << i;
    EXPECT_EQ(loaded->GetString(""), "empty key is a key like any other");
}

TEST_F(KeyValueStoreTest, ReadingAnotherTypeGivesTheCallersDefault) {
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    // Text that looks like a number, to show that no read converts: GetInt on it must still give
    // the default.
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
        // HasKey ignores the type, so a key whose typed read gave the default still counts as
        // present.
        EXPECT_EQ(store.HasKey(c.key), std::string(c.key) != "absent") << c.key;
    }
}

// A key has one entry whatever its type. If each type had entries of its own, the old 3 would
// still be readable and the count would be 2.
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
    // Deleting an absent key is allowed and must leave the others alone.
    store.DeleteKey("never there");
    store.Save();
    auto loaded = Reopen();
    EXPECT_TRUE(loaded->HasKey("a"));
    EXPECT_FALSE(loaded->HasKey("b"));
    EXPECT_EQ(loaded->GetString("c"), "3");

    // The change shows in memory at once, but the file keeps its entries until the next save.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.Save();
    EXPECT_EQ(Reopen()->Count(), 0u);
}

TEST_F(KeyValueStoreTest, UnsavedChangesStayInMemoryUntilSave) {
    store.SetInt("a", 1);
    EXPECT_TRUE(store.IsDirty());
    // The first store is still open here; the second reads only the file, where nothing has been
    // saved yet.
    EXPECT_FALSE(Reopen()->HasKey("a"));
    store.Save();
    EXPECT_FALSE(store.IsDirty());
    // Writing the value already held is not a change.
    store.SetInt("a", 1);
    // This first write of the key is a real change and needs the save that follows; only the
    // repeat after it must leave the store clean.
    store.SetString("none", "x");
    store.Save();
    store.SetString("none", "x");
    EXPECT_FALSE(store.IsDirty());
}

// Pins the bytes themselves, because a round trip would still pass if writer and reader changed
// together, and existing files would then stop loading.
TEST_F(KeyValueStoreTest, FileHasTheDocumentedLayout) {
    store.SetInt("a", -2);
    store.SetFloat("b", 1.0f);
    store.SetString("c", "hi");
    store.Save();
    // Numbers are little-endian, so -2 is FE FF FF FF and 1.0, which is 0x3F800000, ends in 80 3F.
    // The version takes two bytes and the count four. An entry is its type, key length, key and
    // value, with a length before the value of a text.
    const std::vector<uint8_t> expected = {
        'S', 'R', 'K', 'V',  1,    0,    3,    0, 0, 0, // magic, version 1, 3 entries
        1,   1,   'a', 0xFE, 0xFF, 0xFF, 0xFF,          // int "a" = -2
        2,   1,   'b', 0x00, 0x00, 0x80, 0x3F,          // float "b" = 1.0
        3,   1,   'c', 2,    'h',  'i',                 // text "c" = "hi"
    };
    std::vector<uint8_t> bytes = ReadBytes(FilePath());
    // The four extra bytes are the checksum, which covers everything before it.
    ASSERT_EQ(bytes.size(), expected.size() + 4);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), bytes.begin()));
    const uint32_t crc = KeyValueFile::Crc32(expected.data(), expected.size());
    // The top byte is made unsigned before its shift; as a plain int, a value of 0x80 or more
    // would be shifted into the sign bit.
    EXPECT_EQ(bytes[expected.size()] | bytes[expected.size() + 1] << 8 | bytes[expected.size() + 2] << 16 |
                  static_cast<uint32_t>(bytes[expected.size() + 3]) << 24,
              crc);
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(KeyValueFile::Crc32(check, sizeof check), 0xCBF43926u); // the standard CRC-32 check value
}

// Two saved generations, then one or both damaged: the store loads the newest whole one,
// else salvages what still reads, tells the player once, keeps every damaged file under a new
// name and writes a whole current file again.
TEST_F(KeyValueStoreTest, DamageFallsBackToThePreviousGenerationOrSalvages) {
    store.SetInt("gold", 370);
    store.SetInt("level", 6);
    store.Save();
    const std::vector<uint8_t> older = ReadBytes(FilePath());
    store.SetInt("gold", 400);
    store.Save();
    const std::vector<uint8_t> newer = ReadBytes(FilePath());
    // Every case below is built from these two generations: gold is 370 in the older and 400 in
    // the newer, and level is 6 in both. The gold a store reports therefore shows which file it
    // came from.
    ASSERT_EQ(ReadBytes(FilePath() + std::string(KeyValueStore::kPreviousSuffix)), older)
        << "a save keeps the generation it replaced";

    // Takes a copy, so the saved bytes stay usable for other cases. Byte 15 of the newer file is
    // the last letter of "gold": the header fills 0 to 9, then come type, key length and four
    // letters. The entry still parses, and only the checksum reveals the change.
    auto flipped = [](std::vector<uint8_t> b, size_t at) {
        b[at] ^= 0x40;
        return b;
    };
    // The newer file has 35 bytes: 10 of header, 10 for gold, 11 for level and 4 of checksum.
    // Cutting 8 leaves 27, which ends just before the value of level, so gold can be salvaged as
    // 400 while level has to come from the older file.
    auto cut = [](const std::vector<uint8_t>& b, size_t size) {
        return std::vector<uint8_t>(b.begin(), b.begin() + static_cast<long>(size));
    };
    // Byte 4 is the low byte of the version, right after the magic. The checksum no longer fits
    // either, yet the expected reason is the version, so that has to be reported first.
    auto version2 = newer;
    version2[4] = 2; // from a later build
    // As long as the magic itself, so it is refused for its content; the empty file is the one
    // reported as truncated.
    const std::vector<uint8_t> junk = {'j', 'u', 'n', 'k'};
    using Source = KeyValueStore::LoadSource;
    // What stands at the path of the current file. Only Bytes uses the case's currentBytes.
    enum class Kind { Bytes, Missing, Fifo, LinkToDevice, Folder, Oversized };
    struct Case {
        const char* name;
        Kind current;
        std::vector<uint8_t> currentBytes;
        std::vector<uint8_t> previous; // empty: no previous generation
        // The values expected after loading; 0 means that nothing could be recovered.
        int gold, level;
        Source source;
        const char* reason; // in the error line about the current file
    };
    // Entries are sorted: "gold" comes before "level", so a cut inside the last entry keeps gold.
    const Case cases[] = {
        {"flipped byte", Kind::Bytes, flipped(newer, 15), older, 370, 6, Source::Previous, "checksum"},
        {"truncated", Kind::Bytes, cut(newer, newer.size() - 6), older, 370, 6, Source::Previous, "checksum"},
        {"empty", Kind::Bytes, {}, older, 370, 6, Source::Previous, "truncated"},
        {"wrong version", Kind::Bytes, version2, older, 370, 6, Source::Previous, "unsupported version 2"},
        {"garbage", Kind::Bytes, junk, older, 370, 6, Source::Previous, "wrong magic"},
        {"missing", Kind::Missing, {}, older, 370, 6, Source::Previous, "missing"},
        {"a FIFO", Kind::Fifo, {}, older, 370, 6, Source::Previous, "a FIFO"},
        {"a link to /dev/zero", Kind::LinkToDevice, {}, older, 370, 6, Source::Previous, "a device"},
        {"a folder", Kind::Folder, {}, older, 370, 6, Source::Previous, "a folder"},
        {"past the size cap", Kind::Oversized, {}, older, 370, 6, Source::Previous, "allowed"},
        {"both damaged: newer entries win, older fill in", Kind::Bytes, cut(newer, newer.size() - 8),
         flipped(older, older.size() - 1), 400, 6, Source::Salvaged, "checksum"},
        {"both damaged, no previous",
         Kind::Bytes,
         flipped(newer, newer.size() - 1),
         {},
         400,
         6,
         Source::Salvaged,
         "checksum"},
        {"both garbage", Kind::Bytes, junk, junk, 0, 0, Source::Nothing, "wrong magic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case, so files set aside by one case are not counted in the next.
        TempDir caseDir;
        const std::string file = caseDir.File(std::string(KeyValueStore::kFileName));
        const std::string previous = file + std::string(KeyValueStore::kPreviousSuffix);
        switch (c.current) {
        case Kind::Bytes:
            WriteBytes(file, c.currentBytes);
            break;
        case Kind::Missing:
            break;
        // Opening a FIFO for reading normally waits for a writer, and there is none, so a store
        // that did not look at the file type would hang here.
        case Kind::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            break;
        // Reading /dev/zero never reaches an end, so the store has to refuse it by its type and
        // not by how much it has read.
        case Kind::LinkToDevice:
            ASSERT_EQ(::symlink("/dev/zero", file.c_str()), 0);
            break;
        case Kind::Folder:
            ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
            break;
        // Begins with a good file and is padded to one byte past the limit, so the size is what
        // rules it out.
        case Kind::Oversized: {
            auto big = newer;
            big.resize(KeyValueStore::kMaxFileBytes + 1, 0);
            WriteBytes(file, big);
            break;
        }
        }
        if (!c.previous.empty()) WriteBytes(previous, c.previous);

        // Must exist before the store, because loading, and with it the error line, happens in the
        // constructor.
        LogCapture log;
        KeyValueStore damaged(caseDir.path());
        EXPECT_EQ(damaged.loadSource(), c.source);
        EXPECT_EQ(damaged.GetInt("gold"), c.gold);
        EXPECT_EQ(damaged.GetInt("level"), c.level);
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"[Storage]", file, c.reason})) << log.Dump();
        // The notice is due when something was recovered, from the previous generation or by
        // salvage, but not when nothing could be. Taking it clears it, so the second call gives
        // false.
        EXPECT_EQ(damaged.TakeRestoredNotice(), c.source != Source::Nothing);
        EXPECT_FALSE(damaged.TakeRestoredNotice()) << "the player is told once";

        // Nothing is deleted: every damaged file stays under a new name.
        int setAside = 0;
        for (const auto& name : caseDir.List())
            setAside += name.find(".damaged-") != std::string::npos;
        // A bad current file is counted unless it was missing. The previous file is counted only
        // if it was damaged too: a whole one that served the restore keeps its name. So the count
        // is 2 with both damaged, 1 with no previous file and 0 for "missing".
        EXPECT_EQ(setAside, (c.current != Kind::Missing) +
                                (c.source == Source::Nothing && !c.previous.empty()) +
                                (c.source == Source::Salvaged && !c.previous.empty()));

        // The restored contents reach disk as a whole current file.
        damaged.Save();
        KeyValueStore again(caseDir.path());
        // When nothing was recovered the store has no contents to write, so the next load finds no
        // file and reports Nothing again.
        EXPECT_EQ(again.loadSource(), c.source == Source::Nothing ? Source::Nothing : Source::Current);
        EXPECT_EQ(again.GetInt("gold"), c.gold);
    }
}

// The window host binds the folder that start-up already bound: the reload reads the restored
// file written back in between, and the player must still hear of the restore once.
TEST_F(KeyValueStoreTest, BindingTheSameFolderAgainKeepsTheRestoredNotice) {
    store.SetInt("gold", 370);
    store.Save();
    store.SetInt("gold", 400);
    store.Save();
    auto current = ReadBytes(FilePath());
    // Flips a bit in the last letter of the key "gold", which breaks the checksum and forces the
    // fall back to the older 370.
    current[15] ^= 0x40;
    WriteBytes(FilePath(), current);
    LogCapture log;
    KeyValueStore damaged(dir.path());
    ASSERT_EQ(damaged.loadSource(), KeyValueStore::LoadSource::Previous) << log.Dump();
    // The added slash names the same folder in another spelling, and the notice must survive that
    // as well.
    damaged.SetDirectory(dir.path() + "/");
    // Nothing here calls Save, so a current file holding 370 shows that the restored contents were
    // written back before this second load.
    EXPECT_EQ(damaged.loadSource(), KeyValueStore::LoadSource::Current);
    EXPECT_EQ(damaged.GetInt("gold"), 370);
    EXPECT_TRUE(damaged.TakeRestoredNotice());
    EXPECT_FALSE(damaged.TakeRestoredNotice()) << "the player is told once";
}

TEST_F(KeyValueStoreTest, SecondDamagedFileInTheSameSecondGetsItsOwnName) {
    // The first round moves its junk aside, which frees the path for the second. Two such quick
    // rounds would collide if the new name depended on the time in seconds alone.
    for (int i = 0; i < 2; ++i) {
        WriteBytes(FilePath(), {'j', 'u', 'n', 'k'});
        LogCapture log;
        KeyValueStore damaged(dir.path());
    }
    std::vector<std::string> aside;
    for (const auto& name : dir.List())
        if (name.find(".damaged-") != std::string::npos) aside.push_back(name);
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(aside[0], aside[1]);
}

TEST_F(KeyValueStoreTest, OversizedStoreIsNotWritten) {
    store.SetInt("gold", 5);
    store.Save();
    // The text alone is as long as the whole file may be, so with its key and the header the store
    // cannot fit.
    store.SetString("huge", std::string(KeyValueStore::kMaxFileBytes, 'x'));
    LogCapture log;
    store.Save();
    EXPECT_TRUE(log.HasError("allowed")) << log.Dump();
    // The refused save leaves the changes pending, and the checks below show that the earlier file
    // is still whole.
    EXPECT_TRUE(store.IsDirty());
    auto loaded = Reopen();
    EXPECT_EQ(loaded->loadSource(), KeyValueStore::LoadSource::Current);
    EXPECT_FALSE(loaded->HasKey("huge"));
}

// A second process on the same folder reads it but is refused every write, with a message
// naming the holder.
TEST_F(KeyValueStoreTest, SecondProcessIsRefusedByTheLock) {
    store.SetInt("gold", 1);
    store.Save();
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    // Taken before the fork, because the child has to look for this number in the message about
    // the holder.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A failed expectation in the child would be lost to the parent, so it sends its result as one
    // letter through the pipe. It leaves through _exit, which neither returns into the test runner
    // nor runs the destructors of the copied fixture.
    if (child == 0) {
        LogCapture log;
        KeyValueStore other(dir.path());
        other.SetInt("gold", 99);
        other.Save();
        const std::string holder = "in use by another process (pid " + std::to_string(parent) + ")";
        // A refused store still takes changes in memory, so it reads back its own 99 although the
        // file keeps 1. The letter is 'r' only if the refusal, that value and the message all
        // hold.
        const char verdict =
            !other.writable() && other.GetInt("gold") == 99 && log.HasError(holder) ? 'r' : 'w';
        (void)!::write(answer[1], &verdict, 1);
        ::_exit(0);
    }
    char verdict = 0;
    EXPECT_EQ(::read(answer[0], &verdict, 1), 1);
    int status = 0;
    // The child must have ended before the file is checked, or a late write could slip past the
    // check.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(verdict, 'r') << "the second process was not refused with a message naming the holder";
    EXPECT_EQ(Reopen()->GetInt("gold"), 1) << "the refused process wrote the file";
    ::close(answer[0]);
    ::close(answer[1]);
}

// The facade is static, so the chosen folder is state shared by all its calls, and each
// SetDirectory replaces the visible entries with those of the new folder.
TEST(PlayerPrefsTest, FacadeWritesToTheChosenFolder) {
    TempDir first, second;
    PlayerPrefs::SetDirectory(first.path());
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("coins", 9);
    PlayerPrefs::SetFloat("speed", 0.5f);
    PlayerPrefs::SetString("name", "队长");
    PlayerPrefs::Save();
    PlayerPrefs::SetDirectory(second.path());
    // Entries of the first folder must not follow into the second.
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));

    // Going back has to load the values from disk, since the visit to the other folder replaced
    // them in memory.
    PlayerPrefs::SetDirectory(first.path());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 9);
    EXPECT_EQ(PlayerPrefs::GetFloat("speed"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "队长");
    PlayerPrefs::DeleteKey("coins");
    // The default -1 differs from the stored 9 and shows that the deletion takes effect without a
    // save.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), -1);
}

} // namespace
