// CSV sources compiled into typed records, and tablec's command line on real files.
#include "SerializationTestUtil.h"

#include "Platform/Serialization/Csv.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableCsv.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace SerializationTest;

namespace {
// The fixture schema with the members of its two enum fields set here, so that the numbers and
// messages expected below rest on these lists. "Other" in ShopType must compile to 2, and an
// unknown ShopType name must be answered with "Free=0 Coin=1 Other=2".
TableSchema ShopSchema() {
    TableSchema s = SchemaFor("ShopData");
    for (auto& f : s.fields) {
        if (f.name == "ShopType") f.enumValues = {{"Free", 0}, {"Coin", 1}, {"Other", 2}};
        if (f.name == "ShopTogType") f.enumValues = {{"Weapon", 0}, {"Skin", 1}, {"Special", 2}};
    }
    return s;
}
constexpr const char* kHeader =
    "ID,ShopType,Price,ShopTogType,Icon,Model_Gun,Model_Player,Des,UnlockLevel,Number\n";
} // namespace

// The keys run downwards, 202 before 101, so records sorted by key would fail the checks.
TEST(TableCsv, CompilesTypedRecordsInRowOrder) {
    // One quoted cell holds a comma and the other a line break. Both must stay inside their cell,
    // so the second row spans two lines of text.
    std::string text = std::string(kHeader) + "202,Other,0,Skin,Icon,0,Role_2,\"签到, 七天\",0,2\n"
                                              "101,1,-5,Weapon,,Gun_2,0,\"多行\n描述\",3,2\n";
    std::vector<TableRecord> records;
    std::string error;
    ASSERT_TRUE(TableCsv::Compile(ShopSchema(), text, "ShopData.csv", records, error)) << error;
    // Asserted rather than expected, because the checks below index both records.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].key, 202u);
    // The cell holds the name "Other", which the schema maps to 2.
    EXPECT_TRUE(*records[0].Field("ShopType") == TableValue::Int(2));
    EXPECT_TRUE(*records[0].Field("ShopTogType") == TableValue::Int(1));
    EXPECT_EQ(records[0].Field("Des")->AsString(), "签到, 七天");
    EXPECT_EQ(records[1].key, 101u);
    // An enum cell may also hold the number itself: "1" compiles to the same value as "Coin".
    EXPECT_TRUE(*records[1].Field("ShopType") == TableValue::Int(1));
    EXPECT_TRUE(*records[1].Field("Price") == TableValue::Int(-5));
    // An empty text cell still yields a field, holding empty text.
    EXPECT_EQ(records[1].Field("Icon")->AsString(), "");
    EXPECT_EQ(records[1].Field("Des")->AsString(), "多行\n描述");
    // Fields come out in schema order whatever the column order.
    std::string swapped = "Number,ID,ShopType,Price,ShopTogType,Icon,Model_Gun,Model_Player,Des,UnlockLevel\n"
                          "4,7,Free,1,Special,i,g,p,d,9\n";
    // The vector still holds the two earlier records. The Number check tells old from new, 4 here
    // against 2 in the old first record, so a compile that merely appended would fail.
    ASSERT_TRUE(TableCsv::Compile(ShopSchema(), swapped, "ShopData.csv", records, error)) << error;
    EXPECT_EQ(records[0].fields[0].first, "ID");
    EXPECT_TRUE(*records[0].Field("Number") == TableValue::Int(4));
}

// Lines and columns count from 1, and a column here is a cell, not a character: "abc" in the third
// cell of the first row is 2:3.
TEST(TableCsv, ErrorsNameFileLineAndColumn) {
    struct Case {
        std::string text;
        // The message must begin with this text.
        std::string where;
        // This may stand anywhere in the message.
        std::string what;
    };
    const std::string row = "101,Coin,1,Weapon,i,g,p,d,3,2\n";
    // Where something is absent, the position is one past the last cell: a row of three cells is
    // reported at column 4, and a header of two names lacking Price at column 3.
    const Case cases[] = {
        {std::string(kHeader) + "101,Coin,abc,Weapon,i,g,p,d,3,2\n",
         "ShopData.csv:2:3:", "not a 32-bit signed integer"},
        {std::string(kHeader) + "101,Cheap,1,Weapon,i,g,p,d,3,2\n",
         "ShopData.csv:2:2:", "Free=0 Coin=1 Other=2"},
        {std::string(kHeader) + "-1,Coin,1,Weapon,i,g,p,d,3,2\n", "ShopData.csv:2:1:", "unsigned"},
        {std::string(kHeader) + "101,Coin,99999999999,Weapon,i,g,p,d,3,2\n", "ShopData.csv:2:3:", "signed"},
        {std::string(kHeader) + row + row, "ShopData.csv:3:1:", "already used on line 2"},
        {std::string(kHeader) + "101,Coin,1\n", "ShopData.csv:2:4:", "row has 3 cells"},
        {"ID,ShopType,Price,Colour\n", "ShopData.csv:1:4:", "unknown column \"Colour\""},
        {"ID,ID\n", "ShopData.csv:1:2:", "appears twice"},
        {"ID,ShopType\n", "ShopData.csv:1:3:", "missing column \"Price\""},
        {std::string(kHeader) + "101,Coin,1,Weapon,\"open,g\n", "ShopData.csv:2:5:", "never closed"},
        {"", "ShopData.csv:1:1:", "no header"},
    };
    for (auto& c : cases) {
        std::vector<TableRecord> records;
        std::string error;
        EXPECT_FALSE(TableCsv::Compile(ShopSchema(), c.text, "ShopData.csv", records, error)) << c.text;
        // A reverse search starting at 0 can match only at the very start, which makes this a
        // prefix test.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
        EXPECT_NE(error.find(c.what), std::string::npos) << error;
    }
}

// Runs the built tool as a separate process in a folder named after the running test. CSV files go
// into "src", and builds write to "res".
class Tablec : public ::testing::Test {
protected:
    void SetUp() override {
        _tool = std::string(SR_BINARY_DIR) + "/bin/tablec";
        // Skipping in SetUp also keeps the test body from running, so no test meets an unset
        // folder.
        if (!std::filesystem::exists(_tool)) GTEST_SKIP() << "tablec is not built";
        _dir = std::filesystem::path(TempDir()) /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Leftovers of an earlier run must go, or an old asset could satisfy a check that this run
        // should have earned.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir / "src");
    }
    // Binary mode writes the bytes exactly as given, NUL bytes included. The temporary stream
    // closes at the end of the statement, so the file is complete before the tool starts.
    void Source(const std::string& name, const std::string& text) {
        std::ofstream(_dir / "src" / name, std::ios::binary) << text;
    }
    // Each run replaces the log, and both output streams land in it. The result is the status from
    // std::system, not a plain exit code, so callers compare it only with 0.
    int Run(const std::string& args, std::string& output) {
        std::string log = (_dir / "out.txt").string();
        int rc = std::system((_tool + " " + args + " >" + log + " 2>&1").c_str());
        output = ReadText(log);
        return rc;
    }
    std::string _tool;
    std::filesystem::path _dir;
};

TEST_F(Tablec, BuildsAssetsThatDumpAsTheirRows) {
    Source("StartRewardData.csv", "ID,Rate\n2,1\n4,0\n8,3\n");
    std::string out;
    ASSERT_EQ(Run("build " + (_dir / "src").string() + " " + (_dir / "res").string(), out), 0) << out;
    // An absent table only earns a warning; the build above still had to return 0.
    EXPECT_NE(out.find("warning: no ShopData.csv"), std::string::npos) << out;
    ASSERT_EQ(Run("dump " + (_dir / "res" / "Config" / "StartRewardData.bytes").string(), out), 0) << out;
    // The whole output is compared, and it includes the error stream, so a successful dump may
    // print nothing else.
    EXPECT_EQ(out, "{\"container\":\"Config.StartRewardDataConfig\",\"record\":\"Config.StartRewardData\","
                   "\"records\":[\n"
                   "{\"ID\":2,\"Rate\":1},\n{\"ID\":4,\"Rate\":0},\n{\"ID\":8,\"Rate\":3}]}\n");
}

TEST_F(Tablec, ReportsTheCsvLineAndColumnAndFails) {
    Source("PeopleData.csv", "ID,Price\n1,100\n2,lots\n");
    // A second bad source: both complaints must appear in the same output, so the build may not
    // stop at the first one.
    Source("Nonsense.csv", "ID\n1\n");
    std::string out;
    EXPECT_NE(Run("build " + (_dir / "src").string() + " " + (_dir / "res").string(), out), 0);
    EXPECT_NE(out.find("PeopleData.csv:3:2:"), std::string::npos) << out;
    EXPECT_NE(out.find("\"lots\" is not a 32-bit signed integer"), std::string::npos) << out;
    EXPECT_NE(out.find("no table is named \"Nonsense\""), std::string::npos) << out;
}

// Sources a build must refuse, each with the place and the reason; nothing is written for them.
TEST_F(Tablec, RefusesSourcesThatCannotBeTables) {
    struct Case {
        // For the cases with empty text, this name also decides whether a folder or a FIFO is
        // made.
        const char* name;
        std::string text; // empty: make a folder or a FIFO of that name instead
        const char* where;
        const char* what;
    };
    // The NUL text needs its explicit length of 13, since a plain literal would end at the NUL.
    // Byte faults are placed by position in the line: the NUL after "2,6" is 4, whereas the
    // negative weight is placed by cell.
    const Case cases[] = {
        {"negative weight", "ID,Rate\n2,60\n4,-30\n",
         "StartRewardData.csv:3:2:", "below the least allowed value 0"},
        {"NUL byte", std::string("ID,Rate\n2,6\0\n", 13), "StartRewardData.csv:2:4:", "a NUL byte"},
        {"bad UTF-8", "ID,Rate\n2,\xff\xfe\n", "StartRewardData.csv:2:3:", "not UTF-8"},
        {"overlong UTF-8", "ID,Rate\n2,\xc0\xaf\n", "StartRewardData.csv:2:3:", "not UTF-8"},
        {"a folder", "", "StartRewardData.csv", "not a regular file"},
        {"a FIFO", "", "StartRewardData.csv", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one folder, so the previous source and any output must go first; mkfifo,
        // for one, fails on a path that exists.
        std::filesystem::remove_all(_dir / "src");
        std::filesystem::remove_all(_dir / "res");
        std::filesystem::create_directories(_dir / "src");
        const auto source = _dir / "src" / "StartRewardData.csv";
        if (!c.text.empty())
            Source("StartRewardData.csv", c.text);
        else if (std::string(c.name) == "a folder")
            std::filesystem::create_directories(source);
        else
            ASSERT_EQ(::mkfifo(source.c_str(), 0644), 0);
        std::string out;
        EXPECT_NE(Run("build " + (_dir / "src").string() + " " + (_dir / "res").string(), out), 0) << out;
        EXPECT_NE(out.find(c.where), std::string::npos) << out;
        EXPECT_NE(out.find(c.what), std::string::npos) << out;
        // The output folder was removed above, so an asset found here could only come from this
        // run.
        EXPECT_FALSE(std::filesystem::exists(_dir / "res" / "Config" / "StartRewardData.bytes"));
    }
}

TEST_F(Tablec, DumpOfADamagedAssetNamesTheFileAndOffset) {
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("PeopleData.bytes"));
    // Half of a good asset begins correctly and then ends too soon.
    bytes.resize(bytes.size() / 2);
    std::string file = (_dir / "Broken.bytes").string();
    WriteBytes(file, bytes);
    std::string out;
    EXPECT_NE(Run("dump " + file, out), 0);
    EXPECT_NE(out.find("Broken.bytes"), std::string::npos) << out;
    EXPECT_NE(out.find("at byte"), std::string::npos) << out;
}

// Checks the assets of the real build against their sources cell by cell. The sources go through
// the plain CSV parser rather than the table compiler, so a compiler mistake is not repeated on
// both sides.
TEST(TableAssets, BuiltTablesMatchTheirCsvSources) {
    std::filesystem::path built = std::filesystem::path(SR_BINARY_DIR) / "Resources" / "Config";
    if (!std::filesystem::exists(built)) GTEST_SKIP() << "the table assets are not built";
    std::filesystem::path sources = std::filesystem::path(SR_SOURCE_DIR) / "data" / "tables";
    for (auto& entry : std::filesystem::directory_iterator(sources)) {
        if (entry.path().extension() != ".csv") continue;
        SCOPED_TRACE(entry.path().string());
        std::string name = entry.path().stem().string();
        TableAsset asset;
        ASSERT_TRUE(asset.Load(ReadBytes((built / (name + ".bytes")).string()), name));
        std::vector<CsvRow> rows;
        std::string error;
        ASSERT_TRUE(Csv::Parse(ReadText(entry.path().string()), name, rows, error)) << error;
        // The parsed rows include the header, hence one more than the records; record r belongs to
        // row r + 1.
        ASSERT_EQ(asset.size() + 1, rows.size());
        TableDump dump = asset.ToDump();
        for (size_t r = 0; r < dump.records.size(); ++r)
            for (size_t c = 0; c < rows[0].size(); ++c) {
                // Looked up by column name, so the source may order its columns freely, while the
                // records must keep the row order.
                const TableValue* v = dump.records[r].Field(rows[0][c].text);
                ASSERT_TRUE(v) << rows[0][c].text;
                const std::string& cell = rows[r + 1][c].text;
                // Enum cells are written by name; everything else reads back as its own text.
                if (v->kind() == TableValue::Kind::String) {
                    EXPECT_EQ(v->AsString(), cell);
                } else if (!cell.empty() &&
                           (std::isdigit(static_cast<unsigned char>(cell[0])) || cell[0] == '-')) {
                    // The match is exact, so a source has to write numbers the way ToJson prints
                    // them.
                    EXPECT_EQ(v->ToJson(), cell);
                }
            }
    }
}
