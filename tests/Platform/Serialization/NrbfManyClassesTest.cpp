// A message with more classes and objects than a table has: the reader's class lookup moves
// from its short list to its map past the first classes, and the graph's parts spill over
// several storage blocks. Objects met again must still find their class by metadata id.
#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/NrbfWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr int kClasses = 40;

// Root "Game.Root" with two members per class: a value of class Game.K<i> and, after all the
// classes are written, a second one of the same class (written as ClassWithId).
void BuildManyClasses(NrbfGraph& g) {
    const int32_t lib = g.Library("Game, Version=1.0.0.0");
    NrbfClassInfo* root = g.NewClass("Game.Root", 2 * kClasses);
    root->libraryId = lib;
    std::vector<NrbfClassInfo*> classes;
    for (int i = 0; i < kClasses; ++i) {
        NrbfClassInfo* k = g.NewClass(g.Text("Game.K" + std::to_string(i)), 1);
        k->libraryId = lib;
        k->memberNames[0] = "v";
        k->memberTypes[0] = NrbfMemberType::Primitive(NrbfPrimitiveType::Int32);
        classes.push_back(k);
    }
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kClasses; ++i) {
            const auto m = static_cast<size_t>(pass * kClasses + i);
            root->memberNames[m] = g.Text("m" + std::to_string(pass) + "_" + std::to_string(i));
            root->memberTypes[m] = NrbfMemberType::Class(classes[static_cast<size_t>(i)]->name, lib);
        }
    NrbfObject* r = g.NewObject(root);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kClasses; ++i) {
            NrbfObject* o = g.NewObject(classes[static_cast<size_t>(i)]);
            o->members[0] = NrbfValue::Int32(pass * 1000 + i);
            r->members[static_cast<size_t>(pass * kClasses + i)] = NrbfValue::Object(o);
        }
    g.root = NrbfValue::Object(r);
}
} // namespace

TEST(NrbfManyClasses, EveryObjectKeepsItsClassAndValuePastTheShortList) {
    NrbfGraph built;
    BuildManyClasses(built);
    const std::vector<uint8_t> bytes = NrbfWriter::Write(built);
    ASSERT_FALSE(bytes.empty());

    NrbfGraph read;
    ASSERT_TRUE(NrbfReader::Read(bytes, "many", read));
    const NrbfObject* root = read.root.object();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->members.size(), static_cast<size_t>(2 * kClasses));
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < kClasses; ++i) {
            const NrbfObject* o = root->members[static_cast<size_t>(pass * kClasses + i)].object();
            ASSERT_NE(o, nullptr) << pass << " " << i;
            EXPECT_EQ(o->className(), "Game.K" + std::to_string(i));
            ASSERT_EQ(o->members.size(), 1u);
            EXPECT_EQ(o->members[0].AsSigned(), pass * 1000 + i);
        }
    EXPECT_EQ(read.objects.size(), static_cast<size_t>(1 + 2 * kClasses));
    size_t walked = 0;
    for (const NrbfObject& o : read.objects)
        walked += o.classInfo != nullptr;
    EXPECT_EQ(walked, read.objects.size());
    // Written again, the graph read back gives the same bytes.
    EXPECT_EQ(NrbfWriter::Write(read), bytes);
}
