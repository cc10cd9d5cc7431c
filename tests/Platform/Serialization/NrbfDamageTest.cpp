// Damaged table assets: every failure is one logged error naming the asset and the byte
// offset, and nothing crashes, hangs or allocates beyond what the input can justify.
#include "SerializationTestUtil.h"

#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/NrbfWriter.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableBuilder.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace SerializationTest;

namespace {
// Hand-made streams, record by record.
struct Stream {
    std::vector<uint8_t> b;
    // The append methods return the stream itself, so a record reads as one chain in byte order.
    Stream& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Stream& I32(int32_t v) {
        // Little-endian, low byte first. The shift is done on the unsigned value, so -1 gives FF
        // FF FF FF.
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& Str(const std::string& s) {
        // NRBF stores a string length in groups of 7 bits, with the high bit meaning that more
        // follow. One byte is therefore right only for strings of up to 127 bytes.
        U8(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record type 0, root id, header id -1, then version 1.0: 1 + 4 * 4 = 17 bytes. The record
    // after it starts at byte 17, which the expected offsets below rely on.
    Stream& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    // SystemClassWithMembersAndTypes with one member of binary type Object.
    Stream& ObjectWithOneMember(int32_t id, const std::string& name = "Node") {
        // The member's value is not written, so the caller must append a record for it. With the
        // default name this takes 20 bytes, which puts the value of a first object at 17 + 20 =
        // byte 37.
        return U8(4).I32(id).Str(name).I32(1).Str("next").U8(2);
    }
    Stream& Ref(int32_t id) { return U8(9).I32(id); }
    Stream& End() { return U8(11); }
    size_t size() const { return b.size(); }
};

// True only if the read fails, exactly one error is logged, that error holds all the fragments
// plus the asset name and an offset, and the graph is left empty. The log is copied to dump
// whatever the outcome, so a failing test can print it.
bool Fails(const std::vector<uint8_t>& bytes, std::initializer_list<std::string_view> fragments,
           std::string* dump = nullptr) {
    LogCapture log;
    NrbfGraph graph;
    bool ok = NrbfReader::Read(bytes, "Config/Damaged", graph);
    if (dump) *dump = log.Dump();
    std::vector<std::string_view> all(fragments);
    all.push_back("Config/Damaged");
    all.push_back("at byte");
    bool logged = false;
    for (auto& line : log.lines()) {
        // The level and all fragments must match within one line; pieces spread over several lines
        // don't count.
        bool every = line.level == LogLevel::Error;
        for (auto f : all)
            every = every && line.text.find(f) != std::string::npos;
        logged = logged || every;
    }
    return !ok && log.Count(LogLevel::Error) == 1 && logged && graph.objects.empty();
}
} // namespace

TEST(NrbfDamage, EveryTruncationIsRefusedWithOneError) {
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("ShopData.bytes"));
    // An empty fixture would give the loop no prefixes and let the test pass without checking
    // anything.
    ASSERT_FALSE(bytes.empty());
    // Starts at the empty input and stops one byte short of the whole file, so each proper prefix
    // is tried.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        std::string log;
        ASSERT_TRUE(Fails(cut, {}, &log)) << "prefix of " << n << " bytes: " << log;
    }
}

TEST(NrbfDamage, FlippedBytesNeverCrash) {
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("StartRewardData.bytes"));
    LogCapture quiet;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The masks flip the lowest bit, the highest bit and all bits: 0x06 becomes 0x07, 0x86 and
        // 0xF9.
        for (uint8_t x : {0x01, 0x80, 0xFF}) {
            std::vector<uint8_t> b = bytes;
            b[i] ^= x;
            TableAsset asset;
            // A refused load is as good as an accepted one here, since a flip may hit plain data
            // such as a digit of a number.
            if (asset.Load(b, "Config/Flipped")) {
                // Whatever still reads must write and read again.
                NrbfGraph again;
                EXPECT_TRUE(NrbfReader::Read(NrbfWriter::Write(asset.graph()), "again", again));
                (void)asset.ToDump();
            }
        }
    }
}

TEST(NrbfDamage, EachKindOfDamageNamesItsOffset) {
    struct Case {
        const char* what;
        Stream s;
        std::vector<std::string_view> fragments;
    };
    std::vector<Case> cases;
    // The stream must open with record type 0, so type 5 is refused at the very first byte.
    cases.push_back({"wrong first record", Stream().U8(5).I32(1), {"not an NRBF stream", "at byte 0"}});
    cases.push_back({"bad version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).End(), {"version 2.0"}});
    cases.push_back(
        {"no MessageEnd", Stream().Header().ObjectWithOneMember(1).U8(10), {"ends before MessageEnd"}});
    cases.push_back({"unknown top-level record",
                     Stream().Header().U8(0x42),
                     {"unexpected record type 66", "at byte 17"}});
    // The count is 2^31-1 with one byte left in the stream, so it has to be checked against the
    // input before anything is sized by it.
    cases.push_back({"member count beyond the file",
                     Stream().Header().U8(4).I32(1).Str("A").I32(0x7FFFFFFF).End(),
                     {"declares 2147483647 members"}});
    cases.push_back(
        {"negative member count", Stream().Header().U8(4).I32(1).Str("A").I32(-1).End(), {"declares -1"}});
    // FF FF 03 decodes to 127 + (127 << 7) + (3 << 14) = 65535 bytes, while only two bytes remain.
    cases.push_back({"string longer than the file",
                     Stream().Header().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0x03).U8('x').End(),
                     {"exceeds the"}});
    // A null run costs five bytes however many elements it covers, so this array is complete as
    // far as the bytes go. Only a limit on the length itself can refuse it.
    cases.push_back({"absurd null run in an object array",
                     Stream().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(),
                     {"array length 2147483647 is too large", "at byte 17"}});
    // 0x10000000 Int32 elements would need 1 GiB, and one byte follows.
    cases.push_back({"primitive array beyond the file",
                     Stream().Header().U8(15).I32(1).I32(0x10000000).U8(8).End(),
                     {"does not fit the"}});
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so the product must be checked in a
    // wider type or before multiplying.
    cases.push_back({"rectangular array overflowing",
                     Stream().Header().U8(7).I32(1).U8(2).I32(2).I32(0x10000).I32(0x10000).U8(2).End(),
                     {"more than 2^31"}});
    // The array record takes 1 + 4 + 4 = 9 bytes from byte 17, so the run starts at byte 26. It
    // claims 3 nulls where only 2 elements are left.
    cases.push_back({"null run longer than the array",
                     Stream().Header().U8(16).I32(1).I32(2).U8(13).U8(3).End(),
                     {"run of 3 nulls", "at byte 26"}});
    cases.push_back({"null run outside an array",
                     Stream().Header().ObjectWithOneMember(1).U8(13).U8(2).End(),
                     {"outside an array"}});
    // The error points at the reference itself, byte 37, though the missing id can only be known
    // once the stream has ended.
    cases.push_back({"reference to an id that never comes",
                     Stream().Header().ObjectWithOneMember(1).Ref(99).End(),
                     {"object id 99 that never comes", "at byte 37"}});
    cases.push_back({"root that never comes",
                     Stream().Header(7).ObjectWithOneMember(1).U8(10).End(),
                     {"root object id 7"}});
    // Record type 1 defines object 2 with the class layout of object 1, so only its member value
    // follows. That value refers back to 1 and closes the loop 1 -> 2 -> 1.
    cases.push_back({"reference cycle",
                     Stream().Header().ObjectWithOneMember(1).Ref(2).U8(1).I32(2).I32(1).Ref(1).End(),
                     {"reference cycle"}});
    cases.push_back({"object referring to itself",
                     Stream().Header().ObjectWithOneMember(1).Ref(1).End(),
                     {"reference cycle through object id 1"}});
    // Ids are shared by all kinds of objects: a string may not reuse the id of a class instance.
    cases.push_back({"id defined twice",
                     Stream().Header().ObjectWithOneMember(1).U8(10).U8(6).I32(1).Str("x").End(),
                     {"object id 1 is defined twice"}});
    cases.push_back(
        {"undefined class metadata", Stream().Header().U8(1).I32(1).I32(5).End(), {"metadata id 5"}});
    cases.push_back({"undefined library",
                     Stream().Header().U8(5).I32(1).Str("A").I32(0).I32(3).End(),
                     {"library id 3 that is not defined"}});
    cases.push_back({"library defined twice",
                     Stream().Header().U8(12).I32(2).Str("L").U8(12).I32(2).Str("L").End(),
                     {"library id 2 is defined twice"}});
    cases.push_back({"bad binary type",
                     Stream().Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(9).End(),
                     {"unknown binary type 9"}});
    // Binary type 0 announces a primitive and 18 is the code for String, which NRBF does not allow
    // as a primitive member.
    cases.push_back({"string as a primitive member",
                     Stream().Header().U8(4).I32(1).Str("A").I32(1).Str("m").U8(0).U8(18).End(),
                     {"primitive type 18 is not valid"}});
    cases.push_back({"method call record", Stream().Header().U8(21), {"MethodCall"}});
    {
        // Records nested inside records, far deeper than any table.
        Stream deep;
        deep.Header();
        // Each object is written in place as the member value of the one before, so reading
        // descends one level per record. The last has no value, but the limit of 64 must stop the
        // reader long before that.
        for (int i = 1; i <= 200; ++i)
            deep.ObjectWithOneMember(i);
        cases.push_back({"deep nesting", deep, {"nested deeper than 64"}});
    }
    {
        // A chain of references longer than any table: each node refers to the next.
        Stream chain;
        chain.Header();
        // These records lie side by side, so reading them never nests. Only following the
        // references goes 101 objects deep, which shows that the limit covers the finished graph
        // and not just the parsing.
        for (int i = 1; i <= 100; ++i)
            chain.ObjectWithOneMember(i).Ref(i + 1);
        chain.ObjectWithOneMember(101).U8(10).End();
        cases.push_back({"long reference chain", chain, {"nested deeper than 64 levels"}});
    }
    for (auto& c : cases) {
        std::string log;
        // No fragments are passed, so this checks only the common rules; the loop below then looks
        // for them one at a time and a miss names the fragment.
        EXPECT_TRUE(Fails(c.s.b, std::initializer_list<std::string_view>(), &log)) << c.what << ": " << log;
        for (auto f : c.fragments)
            EXPECT_NE(log.find(f), std::string::npos) << c.what << ": wanted \"" << f << "\" in " << log;
    }
}

TEST(NrbfDamage, WellFormedHandMadeStreamsRead) {
    // A shared (non-cyclic) node reached twice, primitives through MemberPrimitiveTyped and
    // an untyped class, forward references, null runs and a string array.
    Stream s;
    s.Header();
    // Both members refer to object 2 before it is defined, so the reader has to fill them in
    // later.
    s.U8(4).I32(1).Str("Pair").I32(2).Str("a").Str("b").U8(2).U8(2).Ref(2).Ref(2); // forward references
    // Record type 2 carries member names but no types, so each value must come as a record that
    // states its own type.
    s.U8(2).I32(2).Str("Box").I32(3).Str("x").Str("y").Str("z");                   // untyped members
    s.U8(8).U8(8).I32(-5);                                                         // x: Int32 -5
    // A Char is stored as UTF-8: E4 B8 AD gives (0x4 << 12) + (0x38 << 6) + 0x2D = 0x4E2D.
    s.U8(8).U8(3).U8(0xE4).U8(0xB8).U8(0xAD);                                      // y: Char U+4E2D
    s.Ref(3);                                                                      // z: the array below
    // One string, a run of three nulls and one reference fill the five elements exactly.
    s.U8(17).I32(3).I32(5).U8(6).I32(4).Str("s").U8(13).U8(3).Ref(4);              // strings with nulls
    s.End();
    LogCapture log;
    NrbfGraph g;
    ASSERT_TRUE(NrbfReader::Read(s.b, "hand", g)) << log.Dump();
    const NrbfObject* pair = g.root.object();
    ASSERT_TRUE(pair);
    // Compares addresses: both members must lead to the same object, not to two equal copies.
    EXPECT_EQ(pair->Member("a")->object(), pair->Member("b")->object());
    const NrbfObject* box = pair->Member("a")->object();
    EXPECT_TRUE(box->Member("x")->Is(NrbfPrimitiveType::Int32));
    EXPECT_EQ(box->Member("x")->AsSigned(), -5);
    EXPECT_EQ(box->Member("y")->AsUnsigned(), 0x4E2Du);
    const NrbfArray* strings = box->Member("z")->array();
    ASSERT_TRUE(strings);
    ASSERT_EQ(strings->elements.size(), 5u);
    EXPECT_EQ(strings->elements[0].string()->text, "s");
    EXPECT_TRUE(strings->elements[1].IsNull() && strings->elements[3].IsNull());
    // Again identity, not equal text: the reference must yield the string object defined in
    // element 0.
    EXPECT_EQ(strings->elements[4].string(), strings->elements[0].string());

    // Written again and read back, it is the same graph.
    NrbfGraph again;
    ASSERT_TRUE(NrbfReader::Read(NrbfWriter::Write(g), "again", again));
    const NrbfObject* box2 = again.root.object()->Member("a")->object();
    EXPECT_EQ(box2->Member("x")->AsSigned(), -5);
    EXPECT_EQ(box2->Member("y")->AsUnsigned(), 0x4E2Du);
    EXPECT_EQ(box2->Member("z")->array()->elements.size(), 5u);
}

TEST(NrbfDamage, GraphsThatAreNotTablesAreRefused) {
    // Load must return false, log an error with the asset name, the fragment and an offset, and
    // leave the asset with no records.
    auto tableFails = [](const std::vector<uint8_t>& bytes, std::string_view fragment) {
        LogCapture log;
        TableAsset asset;
        bool ok = asset.Load(bytes, "Config/NotATable");
        return !ok && log.Contains(LogLevel::Error, {"Config/NotATable", fragment, "at byte"}) &&
               asset.size() == 0;
    };
    EXPECT_TRUE(tableFails(Stream().Header().U8(6).I32(1).Str("text").End().b, "root is not a table"));
    EXPECT_TRUE(tableFails(Stream().Header().ObjectWithOneMember(1).U8(10).End().b, "has no member m_Datas"));
    EXPECT_TRUE(
        tableFails(Stream().Header().ObjectWithOneMember(1, "C").U8(10).End().b, "no member m_Datas"));

    // Two records under one key.
    TableSchema schema;
    schema.recordClass = "Config.PeopleData";
    schema.fields = {{"ID", TableFieldType::UInt32}, {"Price", TableFieldType::Int32}};
    std::vector<TableRecord> records(2);
    for (uint32_t i = 0; i < 2; ++i) {
        records[i].key = 5;
        records[i].Set("ID", TableValue::UInt(5));
        records[i].Set("Price", TableValue::Int(i));
    }
    std::string error;
    std::vector<uint8_t> bytes = TableBuilder::Write(schema, records, error);
    // The builder writes the duplicate key without complaint, so it is the loader that has to
    // catch it.
    ASSERT_FALSE(bytes.empty()) << error;
    EXPECT_TRUE(tableFails(bytes, "key 5 appears twice"));

    // A record of the wrong class or with a field missing.
    records.pop_back();
    bytes = TableBuilder::Write(schema, records, error);
    TableAsset asset;
    ASSERT_TRUE(asset.Load(bytes, "Config/PeopleData"));
    LogCapture log;
    // The field lists must match in both directions: "Extra" is asked for but not in the record,
    // and with only "ID" listed the record's "Price" counts as unknown.
    const std::string_view people[] = {"ID", "Price"};
    const std::string_view more[] = {"ID", "Price", "Extra"};
    const std::string_view fewer[] = {"ID"};
    EXPECT_TRUE(asset.CheckRecords("Config.PeopleData", people));
    EXPECT_FALSE(asset.CheckRecords("Config.ShopData", people));
    EXPECT_FALSE(asset.CheckRecords("Config.PeopleData", more));
    EXPECT_FALSE(asset.CheckRecords("Config.PeopleData", fewer));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Config/PeopleData", "no field \"Extra\"", "at byte"}))
        << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"unknown field \"Price\""})) << log.Dump();
}
