// A graph that is not a table, written by Mono's formatter with every primitive type, boxed
// primitives, every array record and null runs; once with member types and once without
// (the formatter's "types when needed" style, where primitive members travel raw).
#include "SerializationTestUtil.h"

#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/NrbfWriter.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

using namespace SerializationTest;

namespace {
// What the fixture program declares for its Primitives class.
class PrimitivesHints : public NrbfTypeHints {
public:
    // Looks the member up by name in a short table. An empty result means that no primitive type
    // is declared for it, as for "Boxed" or "Ints".
    std::optional<NrbfMemberType> MemberType(std::string_view cls, std::string_view member) const override {
        // Members of other classes, such as the enum object held in "Kind", get no answer from
        // these hints.
        if (cls != "Fixtures.Primitives") return std::nullopt;
        static const std::pair<std::string_view, NrbfPrimitiveType> kPrimitives[] = {
            {"Bool", NrbfPrimitiveType::Boolean},      {"Byte", NrbfPrimitiveType::Byte},
            {"Char", NrbfPrimitiveType::Char},         {"Decimal", NrbfPrimitiveType::Decimal},
            {"Double", NrbfPrimitiveType::Double},     {"Int16", NrbfPrimitiveType::Int16},
            {"Int32", NrbfPrimitiveType::Int32},       {"Int64", NrbfPrimitiveType::Int64},
            {"SByte", NrbfPrimitiveType::SByte},       {"Single", NrbfPrimitiveType::Single},
            {"TimeSpan", NrbfPrimitiveType::TimeSpan}, {"DateTime", NrbfPrimitiveType::DateTime},
            {"UInt16", NrbfPrimitiveType::UInt16},     {"UInt32", NrbfPrimitiveType::UInt32},
            {"UInt64", NrbfPrimitiveType::UInt64},
        };
        for (auto& [name, type] : kPrimitives)
            if (name == member) return NrbfMemberType::Primitive(type);
        return std::nullopt; // the rest are objects, written as records
    }
};

// Shared by the typed and the untyped test, since both files hold the same values. An ASSERT in
// here leaves just this function, so the calling test still goes on to its byte comparison.
void ExpectPrimitives(const NrbfGraph& g) {
    const NrbfObject* p = g.root.object();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->className(), "Fixtures.Primitives");
    // A missing member is reported by name and replaced by a default value, so the checks after it
    // can still run. The result is a copy that dies with its expression; the array and object
    // pointers taken from it below must therefore point into the graph.
    auto m = [&](const char* name) {
        const NrbfValue* v = p->Member(name);
        EXPECT_NE(v, nullptr) << name;
        return v ? *v : NrbfValue();
    };
    EXPECT_TRUE(m("Bool").Is(NrbfPrimitiveType::Boolean) && m("Bool").AsBool());
    EXPECT_TRUE(m("Byte").Is(NrbfPrimitiveType::Byte));
    EXPECT_EQ(m("Byte").AsUnsigned(), 200u);
    EXPECT_TRUE(m("Char").Is(NrbfPrimitiveType::Char));
    // Read as an unsigned code unit. The value is above one byte, so a non-ASCII character is
    // covered as well.
    EXPECT_EQ(m("Char").AsUnsigned(), 0x4E2Du);
    // Has to be an ASSERT, because the next line follows the pointer from decimalText(). A decimal
    // is kept as its text, so its digits are compared exactly.
    ASSERT_TRUE(m("Decimal").Is(NrbfPrimitiveType::Decimal));
    EXPECT_EQ(m("Decimal").decimalText()->text, "1234.5678");
    EXPECT_TRUE(m("Double").Is(NrbfPrimitiveType::Double));
    // -2.5 has an exact binary form, as do 3.25 and 1.5 below, so plain equality is enough.
    EXPECT_EQ(m("Double").AsDouble(), -2.5);
    EXPECT_TRUE(m("Int16").Is(NrbfPrimitiveType::Int16));
    EXPECT_EQ(m("Int16").AsSigned(), -12345);
    EXPECT_EQ(m("Int32").AsSigned(), -123456789);
    EXPECT_EQ(m("Int64").AsSigned(), -1234567890123456789LL);
    EXPECT_TRUE(m("SByte").Is(NrbfPrimitiveType::SByte));
    EXPECT_EQ(m("SByte").AsSigned(), -100);
    EXPECT_TRUE(m("Single").Is(NrbfPrimitiveType::Single));
    EXPECT_EQ(m("Single").AsDouble(), 3.25);
    EXPECT_TRUE(m("TimeSpan").Is(NrbfPrimitiveType::TimeSpan));
    // A TimeSpan is a signed count of ticks, here five ticks below zero.
    EXPECT_EQ(m("TimeSpan").AsSigned(), -5);
    EXPECT_TRUE(m("DateTime").Is(NrbfPrimitiveType::DateTime));
    // The raw 64 bits are compared: the tick count sits in the lower 62 bits and the kind in the
    // top two, so the kind is part of the expected number.
    EXPECT_EQ(m("DateTime").AsUnsigned(), 638528400000000000ull | (1ull << 62)); // UTC kind bit
    EXPECT_EQ(m("UInt16").AsUnsigned(), 65000u);
    EXPECT_EQ(m("UInt32").AsUnsigned(), 4000000000u);
    // Larger than the greatest signed 64-bit value, about 9.22e18, so it comes out right just
    // through AsUnsigned.
    EXPECT_EQ(m("UInt64").AsUnsigned(), 18000000000000000000ull);
    // Boxed primitives in object fields travel as MemberPrimitiveTyped.
    EXPECT_TRUE(m("Boxed").Is(NrbfPrimitiveType::Int32));
    EXPECT_EQ(m("Boxed").AsSigned(), 42);
    EXPECT_TRUE(m("BoxedChar").Is(NrbfPrimitiveType::Char));
    EXPECT_EQ(m("BoxedChar").AsUnsigned(), static_cast<uint64_t>('x'));

    const NrbfArray* ints = m("Ints").array();
    ASSERT_NE(ints, nullptr);
    EXPECT_EQ(ints->record, NrbfRecordType::ArraySinglePrimitive);
    ASSERT_EQ(ints->elements.size(), 3u);
    EXPECT_EQ(ints->elements[1].AsSigned(), -2);

    const NrbfArray* strings = m("Strings").array();
    ASSERT_NE(strings, nullptr);
    EXPECT_EQ(strings->record, NrbfRecordType::ArraySingleString);
    ASSERT_EQ(strings->elements.size(), 4u);
    EXPECT_EQ(strings->elements[0].string()->text, "a");
    EXPECT_TRUE(strings->elements[1].IsNull());
    // Pointer equality: the third element must be the very string object of the first, not a
    // second one with the same text.
    EXPECT_EQ(strings->elements[2].string(), strings->elements[0].string()); // a reference
    EXPECT_EQ(strings->elements[3].string()->text, "中文");

    const NrbfArray* objects = m("Objects").array();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->record, NrbfRecordType::ArraySingleObject);
    // The 300 elements are "x", 7, three nulls, "x" again, a long run of nulls and 1.5. The size
    // is asserted first because index 299 is read below.
    ASSERT_EQ(objects->elements.size(), 300u);
    EXPECT_EQ(objects->elements[0].string()->text, "x");
    EXPECT_EQ(objects->elements[1].AsSigned(), 7);
    EXPECT_TRUE(objects->elements[2].IsNull() && objects->elements[4].IsNull());
    EXPECT_EQ(objects->elements[5].string(), objects->elements[0].string());
    // Indexes 6 to 298 make 293 nulls. That is more than the one-byte count of the short null-run
    // record can hold, so this run needs the record with a 32-bit count.
    for (size_t i = 6; i < 299; ++i)
        EXPECT_TRUE(objects->elements[i].IsNull()) << i; // a run of 293 nulls
    EXPECT_TRUE(objects->elements[299].Is(NrbfPrimitiveType::Double));
    EXPECT_EQ(objects->elements[299].AsDouble(), 1.5);

    const NrbfArray* grid = m("Grid").array();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->record, NrbfRecordType::BinaryArray);
    EXPECT_EQ(grid->arrayType, NrbfArrayType::Rectangular);
    // A rectangular array has one length per dimension, while its elements lie in one flat list of
    // 2 * 2 = 4.
    EXPECT_EQ(std::vector<int32_t>(grid->lengths.begin(), grid->lengths.end()), (std::vector<int32_t>{2, 2}));
    ASSERT_EQ(grid->elements.size(), 4u);
    // The last dimension varies fastest, so flat index 3 is element [1,1], from 1 * 2 + 1.
    EXPECT_EQ(grid->elements[3].AsSigned(), 4);

    const NrbfArray* jagged = m("Jagged").array();
    ASSERT_NE(jagged, nullptr);
    EXPECT_EQ(jagged->record, NrbfRecordType::BinaryArray);
    ASSERT_EQ(jagged->elements.size(), 3u);
    // Guards the element read below, which goes through this inner array.
    ASSERT_NE(jagged->elements[2].array(), nullptr);
    EXPECT_TRUE(jagged->elements[1].IsNull());
    EXPECT_EQ(jagged->elements[2].array()->elements[1].AsSigned(), 3);

    const NrbfObject* kind = m("Kind").object();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->className(), "Config.EShopType");
    // An enum travels as an object of its own class with its number in the member "value__".
    EXPECT_EQ(kind->Member("value__")->AsSigned(), 2);
    EXPECT_TRUE(m("Next").IsNull());
}
} // namespace

TEST(NrbfPrimitives, EveryPrimitiveAndArrayRecordWithMemberTypes) {
    LogCapture log;
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("Primitives.bytes"));
    NrbfGraph g;
    ASSERT_TRUE(NrbfReader::Read(bytes, "Primitives", g)) << log.Dump();
    ExpectPrimitives(g);
    // Reading must keep what the values alone do not show, such as record kinds, shared strings
    // and null runs, or the bytes would differ.
    EXPECT_TRUE(NrbfWriter::Write(g) == bytes);
}

TEST(NrbfPrimitives, ClassesWithoutMemberTypesReadWithHints) {
    LogCapture log;
    std::vector<uint8_t> bytes = ReadBytes(FixturePath("Primitives_Untyped.bytes"));
    PrimitivesHints hints;
    NrbfGraph g;
    ASSERT_TRUE(NrbfReader::Read(bytes, "Primitives_Untyped", g, &hints)) << log.Dump();
    // The hints tell the reader how to decode the raw members, but the class stays marked as
    // having no member types. The writer has to leave them out again for the bytes to match below.
    EXPECT_FALSE(g.root.object()->classInfo->hasMemberTypes);
    ExpectPrimitives(g);
    // Written again without member types, primitives raw, as the formatter wrote them.
    EXPECT_TRUE(NrbfWriter::Write(g) == bytes);
}

TEST(NrbfPrimitives, WithoutHintsRawPrimitivesAreRefusedNotGuessed) {
    LogCapture log;
    NrbfGraph g;
    // The same file as in the test above, read without hints. Raw primitives carry no type of
    // their own, so their width is unknown and the read must fail.
    EXPECT_FALSE(
        NrbfReader::Read(ReadBytes(FixturePath("Primitives_Untyped.bytes")), "Primitives_Untyped", g));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"Primitives_Untyped", "at byte"})) << log.Dump();
}
