// The other direction: what our writer and tablec produce is deserialized by the real .NET
// binary formatter (Mono) and must give back the source records. Skipped without Mono.
#include "SerializationTestUtil.h"

#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableBuilder.h"
#include "Platform/Serialization/TableJson.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace SerializationTest;

namespace {
// The skip sits in SetUp, so it ends the test (a skip inside a helper would only leave the helper).
class MonoRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HaveMono()) GTEST_SKIP() << "mono and mcs are not installed (bash tools/install-deps.sh)";
        ASSERT_FALSE(FixtureProgram().empty()) << "the fixture program does not compile";
    }
};
} // namespace

TEST_F(MonoRoundTrip, OurWriterOutputDeserializesToTheSourceRecords) {
    for (const std::string& name : FixtureNames()) {
        SCOPED_TRACE(name);
        TableDump source;
        ASSERT_TRUE(TableJson::Parse(ReadText(FixturePath(name + ".json")), name, source));
        std::string error;
        std::vector<uint8_t> bytes = TableBuilder::Write(SchemaFor(RecordOf(name)), source.records, error);
        ASSERT_FALSE(bytes.empty()) << error;
        std::string file = TempDir() + "/" + name + ".bytes";
        WriteBytes(file, bytes);
        std::string json;
        ASSERT_TRUE(MonoDump(file, json)) << json;
        EXPECT_EQ(json, TableJson::Write(source));
    }
}

TEST_F(MonoRoundTrip, RecordsMonoNeverWroteSurviveToo) {
    // Keys out of order, strings repeated in every pattern, nulls and empties side by side.
    TableSchema schema = SchemaFor("SkillData");
    std::vector<TableRecord> records;
    const char* texts[] = {"", "0", "闪电", "闪电", "a,b", "\"q\"", "line\nbreak"};
    for (uint32_t i = 0; i < 300; ++i) {
        TableRecord r;
        r.key = (i * 7919u) % 100000u;
        r.Set("ID", TableValue::UInt(r.key));
        r.Set("Name", TableValue::String(texts[i % 7]));
        r.Set("Icon", i % 5 == 0 ? TableValue() : TableValue::String(texts[(i / 7) % 7]));
        r.Set("EffectName", TableValue::String("Skill_" + std::to_string(i % 13)));
        r.Set("Des", TableValue::String(texts[(i + 3) % 7]));
        records.push_back(std::move(r));
    }
    std::string error;
    std::vector<uint8_t> bytes = TableBuilder::Write(schema, records, error);
    ASSERT_FALSE(bytes.empty()) << error;
    std::string file = TempDir() + "/Generated.bytes";
    WriteBytes(file, bytes);
    std::string json;
    ASSERT_TRUE(MonoDump(file, json)) << json;
    TableDump expected{"Config.SkillDataConfig", "Config.SkillData", records};
    EXPECT_EQ(json, TableJson::Write(expected));
}

TEST_F(MonoRoundTrip, TablecAssetsDeserializeToTheirRecords) {
    std::filesystem::path dir = std::filesystem::path(SR_BINARY_DIR) / "Resources" / "Config";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "the table assets are not built in " << dir;
    int checked = 0;
    for (auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".bytes") continue;
        SCOPED_TRACE(entry.path().string());
        TableAsset asset;
        ASSERT_TRUE(asset.Load(ReadBytes(entry.path().string()), entry.path().string()));
        std::string json;
        ASSERT_TRUE(MonoDump(entry.path().string(), json)) << json;
        EXPECT_EQ(json, TableJson::Write(asset.ToDump()));
        ++checked;
    }
    EXPECT_GE(checked, 7);
}
