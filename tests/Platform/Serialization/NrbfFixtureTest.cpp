// Table assets written by Mono's BinaryFormatter (tests/fixtures/nrbf, made by
// tools/nrbf-fixtures/make-fixtures.sh) read back field by field, and written again
// byte for byte.
#include "SerializationTestUtil.h"

#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/NrbfWriter.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableBuilder.h"
#include "Platform/Serialization/TableJson.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace SerializationTest;

namespace {
// EXPECT_TRUE does not stop the test, so a missing or malformed JSON file is reported here and the
// caller goes on with whatever Parse left in the dump.
TableDump Expected(const std::string& name) {
    TableDump dump;
    EXPECT_TRUE(TableJson::Parse(ReadText(FixturePath(name + ".json")), name + ".json", dump));
    return dump;
}

// Loads under the asset name "fixtures/" plus the fixture name, which the error checks further
// down look for in the log. The schema comes from the part before the underscore, so
// "ShopData_Large" loads with the ShopData schema. Schema and hints are gone once this returns, so
// the asset must not need them after Load.
bool LoadFixture(const std::string& name, TableAsset& asset) {
    // The schema types the records of fixtures written without member types.
    TableSchema schema = SchemaFor(RecordOf(name));
    TableSchemaHints hints(schema);
    return asset.Load(ReadBytes(FixturePath(name + ".bytes")), "fixtures/" + name, &hints);
}

bool Untyped(const std::string& name) {
    return name.find("_Untyped") != std::string::npos;
}
} // namespace

// The parameter is a fixture's base name. The tests add ".bytes" or ".json" to it, so a new name
// in FixtureNames needs both files.
class NrbfFixture : public ::testing::TestWithParam<std::string> {};

TEST_P(NrbfFixture, ReadsEveryRecordFieldByField) {
    const std::string name = GetParam();
    // Captures from before the load, so that the final check for zero errors covers reading as
    // well as dumping.
    LogCapture log;
    TableAsset asset;
    ASSERT_TRUE(LoadFixture(name, asset)) << log.Dump();
    TableDump expected = Expected(name);
    TableDump got = asset.ToDump();
    EXPECT_EQ(got.container, expected.container);
    EXPECT_EQ(got.record, expected.record);
    // The loop indexes both lists by the expected count, so a difference in size has to end the
    // test here.
    ASSERT_EQ(got.records.size(), expected.records.size());
    for (size_t r = 0; r < expected.records.size(); ++r) {
        const TableRecord& want = expected.records[r];
        const TableRecord& have = got.records[r];
        SCOPED_TRACE("record " + std::to_string(r) + " key " + std::to_string(want.key));
        EXPECT_EQ(have.key, want.key);
        ASSERT_EQ(have.fields.size(), want.fields.size());
        // Fields are compared by position, name first and then value, so a reordered field fails
        // even if its value is right.
        for (size_t f = 0; f < want.fields.size(); ++f) {
            EXPECT_EQ(have.fields[f].first, want.fields[f].first);
            EXPECT_TRUE(have.fields[f].second == want.fields[f].second)
                << want.fields[f].first << ": have " << have.fields[f].second.ToJson() << ", want "
                << want.fields[f].second.ToJson();
        }
    }
    // The dump prints exactly the text the Mono program wrote for the same records.
    EXPECT_EQ(TableJson::Write(got), ReadText(FixturePath(name + ".json")));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_P(NrbfFixture, GraphWrittenAgainIsByteForByteTheFormattersOutput) {
    const std::string name = GetParam();
    std::vector<uint8_t> bytes = ReadBytes(FixturePath(name + ".bytes"));
    TableSchema schema = SchemaFor(RecordOf(name));
    TableSchemaHints hints(schema);
    NrbfGraph graph;
    // Works on the bare graph without TableAsset, so a failure here lies in the reader or the
    // writer and not in the table layer. The untyped fixtures need the hints here too.
    ASSERT_TRUE(NrbfReader::Read(bytes, name, graph, &hints));
    EXPECT_TRUE(NrbfWriter::Write(graph) == bytes);
}

TEST_P(NrbfFixture, BuilderWritesWhatTheFormatterWrites) {
    const std::string name = GetParam();
    TableDump expected = Expected(name);
    std::string error;
    // The records come from the JSON and not from the .bytes file, so the builder is tested
    // without the reader having supplied its input.
    std::vector<uint8_t> built = TableBuilder::Write(SchemaFor(RecordOf(name)), expected.records, error);
    ASSERT_TRUE(error.empty()) << error;
    // The builder always writes member types: an untyped fixture's records come out as the
    // typed fixture of the same records.
    std::vector<uint8_t> bytes = ReadBytes(FixturePath((Untyped(name) ? RecordOf(name) : name) + ".bytes"));
    // The loop below bounds its index by bytes.size() alone, so both buffers must have the same
    // length before it runs.
    ASSERT_EQ(built.size(), bytes.size());
    size_t firstDiff = 0;
    while (firstDiff < bytes.size() && built[firstDiff] == bytes[firstDiff])
        ++firstDiff;
    // Equal buffers let the index run to the end; otherwise it stops at the first differing byte,
    // which the message gives.
    EXPECT_EQ(firstDiff, bytes.size()) << "first difference at byte " << firstDiff;
}

// The fixture name becomes the suffix of the test name. GoogleTest accepts just letters, digits
// and underscores there and needs the names to be unique.
INSTANTIATE_TEST_SUITE_P(AllFixtures, NrbfFixture, ::testing::ValuesIn(FixtureNames()),
                         [](const auto& p) { return p.param; });

TEST(NrbfFixtures, ShopFieldsHaveTheirDeclaredTypes) {
    TableAsset asset;
    ASSERT_TRUE(LoadFixture("ShopData", asset));
    EXPECT_EQ(asset.containerClass(), "Config.ShopDataConfig");
    EXPECT_EQ(asset.recordClass(), "Config.ShopData");
    const std::string_view fields[] = {"ID",        "ShopType",     "Price", "ShopTogType", "Icon",
                                       "Model_Gun", "Model_Player", "Des",   "UnlockLevel", "Number"};
    EXPECT_TRUE(asset.CheckRecords("Config.ShopData", fields));
    // The reads below go up to index 3, so at least four records must exist.
    ASSERT_GE(asset.size(), 4u);
    uint32_t id = 0;
    // The outputs start at -1, so an expected 0, as for ShopTogType, shows that the read stored a
    // value.
    int32_t shopType = -1, tog = -1, price = -1;
    std::string icon, player;
    // Record indexes start at 0: this is the second record, and its ID is 102.
    EXPECT_TRUE(asset.ReadUInt32(1, "ID", id));
    EXPECT_EQ(id, 102u);
    EXPECT_TRUE(asset.ReadEnum(1, "ShopType", "Config.EShopType", shopType));
    EXPECT_EQ(shopType, 1);
    EXPECT_TRUE(asset.ReadEnum(1, "ShopTogType", "Config.EShopTogType", tog));
    EXPECT_EQ(tog, 0);
    EXPECT_TRUE(asset.ReadInt32(1, "Price", price));
    EXPECT_EQ(price, 800);
    EXPECT_TRUE(asset.ReadString(1, "Icon", icon));
    EXPECT_EQ(icon, "Icon_Gun_4");
    // A null string reads as empty.
    EXPECT_TRUE(asset.Record(3).Member("Model_Player")->IsNull());
    EXPECT_TRUE(asset.ReadString(3, "Model_Player", player));
    EXPECT_EQ(player, "");

    // Starts after the successful reads, so the log holds just what the refused reads below
    // report.
    LogCapture log;
    EXPECT_FALSE(asset.ReadInt32(1, "ID", price)); // a UInt32 is not an Int32
    // The field is an enum, but of class Config.EShopType; asking for another enum class must fail
    // although both are enums.
    EXPECT_FALSE(asset.ReadEnum(1, "ShopType", "Config.EShopTogType", tog));
    EXPECT_FALSE(asset.ReadString(1, "Nope", icon));
    // The message has to name the asset, the field, the type asked for and the byte position, so
    // that a bad table can be traced to its place in the file.
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"fixtures/ShopData", "\"ID\"", "Int32", "at byte"}))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"no field \"Nope\""})) << log.Dump();
}

TEST(NrbfFixtures, RepeatedStringsAreOneStringObject) {
    TableAsset asset;
    ASSERT_TRUE(LoadFixture("ConstStringData", asset));
    // Records 1 and 7 hold the same text; the formatter wrote the second as a reference.
    const NrbfValue* a = asset.Record(0).Member("Content");
    // Record 7 in file order has index 6.
    const NrbfValue* b = asset.Record(6).Member("Content");
    ASSERT_TRUE(a->string() && b->string());
    // Compares the pointers and not the text: two separate string objects with equal text would
    // fail here.
    EXPECT_EQ(a->string(), b->string());
    EXPECT_EQ(a->string()->text, "资金不足");
}

TEST(NrbfFixtures, EmptyTableHasItsRecordClassAndNoRecords) {
    TableAsset asset;
    ASSERT_TRUE(LoadFixture("TestConfigData_Empty", asset));
    EXPECT_EQ(asset.size(), 0u);
    // With no records to look at, the record class still has to be known after the load.
    EXPECT_EQ(asset.recordClass(), "Config.TestConfigData");
}

TEST(NrbfFixtures, LargeTableKeepsEnumerationOrder) {
    TableAsset asset;
    ASSERT_TRUE(LoadFixture("ShopData_Large", asset));
    ASSERT_EQ(asset.size(), 4000u);
    // Keys rise by 7 from 1000, so index 3 has key 1021 and the last one, 3999, has 28993. The
    // first key out of place ends the test.
    for (size_t i = 0; i < asset.size(); ++i)
        ASSERT_EQ(asset.Key(i), 1000u + 7u * i);
}

TEST(NrbfFixtures, DictionaryHashSizeFollowsTheFormattersGrowth) {
    // An empty dictionary has no buckets yet, so its size is 0 and not the first prime.
    EXPECT_EQ(TableBuilder::DictionaryHashSize(0), 0);
    EXPECT_EQ(TableBuilder::DictionaryHashSize(1), 3);
    EXPECT_EQ(TableBuilder::DictionaryHashSize(3), 3);
    EXPECT_EQ(TableBuilder::DictionaryHashSize(4), 7);
    // .NET's Dictionary grows by doubling its size and taking the next prime in its table: 3, then
    // 7 (from 6), then 17 (from 14). So 11 entries give 17, although 11 is itself a prime that
    // would hold them.
    EXPECT_EQ(TableBuilder::DictionaryHashSize(11), 17);
    // The same steps reach 1931, which is too small for 4000 entries; doubled to 3862, it gives
    // 4049.
    EXPECT_EQ(TableBuilder::DictionaryHashSize(4000), 4049);
}
