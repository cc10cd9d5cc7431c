// Records of one table written under two class records with their members in different
// orders (allowed: members match by name): every typed read must find the field of the
// record's own class, whichever class the read before it met.
#include "SerializationTestUtil.h"

#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/TableAsset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace SerializationTest;

namespace {
// The object of record `n` (in the order pairs were read) and its pair.
NrbfObject* PairAt(NrbfGraph& g, size_t n) {
    size_t seen = 0;
    for (NrbfObject& o : g.objects)
        if (o.className().starts_with("System.Collections.Generic.KeyValuePair`2") && seen++ == n) return &o;
    return nullptr;
}
} // namespace

TEST(TableAssetClasses, ReadsFollowEachRecordsOwnMemberOrder) {
    const std::vector<uint8_t> bytes = ReadBytes(FixturePath("ShopData_8.bytes"));
    ASSERT_FALSE(bytes.empty());
    TableAsset plain;
    ASSERT_TRUE(plain.Load(bytes, "ShopData_8"));
    ASSERT_GE(plain.size(), 3u);

    NrbfGraph g;
    ASSERT_TRUE(NrbfReader::Read(bytes, "ShopData_8", g));
    // Record 1 moves to a class with the same name and its members reversed.
    NrbfObject* pair = PairAt(g, 1);
    ASSERT_NE(pair, nullptr);
    const NrbfObject* old = pair->members[1].object();
    ASSERT_NE(old, nullptr);
    const NrbfClassInfo& was = *old->classInfo;
    NrbfClassInfo* reversed = g.NewClass(was.name, was.memberNames.size());
    reversed->libraryId = was.libraryId;
    std::reverse_copy(was.memberNames.begin(), was.memberNames.end(), reversed->memberNames.begin());
    std::reverse_copy(was.memberTypes.begin(), was.memberTypes.end(), reversed->memberTypes.begin());
    NrbfObject* moved = g.NewObject(reversed);
    std::reverse_copy(old->members.begin(), old->members.end(), moved->members.begin());
    pair->members[1] = NrbfValue::Object(moved);

    TableAsset mixed;
    ASSERT_TRUE(mixed.Adopt(std::move(g), "ShopData_8"));
    // Alternate between the two classes, field by field, in the loader's order.
    for (size_t i : {size_t{0}, size_t{1}, size_t{2}, size_t{1}, size_t{0}}) {
        uint32_t id = 0, idWant = 1;
        int32_t price = 0, priceWant = 1;
        std::string icon = "x", iconWant;
        ASSERT_TRUE(mixed.ReadUInt32(i, "ID", id) && plain.ReadUInt32(i, "ID", idWant));
        ASSERT_TRUE(mixed.ReadInt32(i, "Price", price) && plain.ReadInt32(i, "Price", priceWant));
        ASSERT_TRUE(mixed.ReadString(i, "Icon", icon) && plain.ReadString(i, "Icon", iconWant));
        EXPECT_EQ(id, idWant) << "record " << i;
        EXPECT_EQ(price, priceWant) << "record " << i;
        EXPECT_EQ(icon, iconWant) << "record " << i;
    }
}
