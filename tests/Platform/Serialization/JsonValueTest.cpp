// JsonValue: parse and dump keep order and number types, errors say where, and the
// indented form is the two-space layout the stored records use.
#include "Platform/Serialization/JsonValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(JsonValueTest, CompactDumpOfAParsedDocumentIsTheSameText) {
    const char* texts[] = {
        R"({"CurSignIn":["2024/5/1","2024/5/3"],"StartTime":"2024/5/1"})",
        R"({"z":1,"a":2,"m":[]})", // member order kept, not sorted
        R"([0,-1,4294967295,18446744073709551615,-9223372036854775808])",
        R"([0.5,true,false,null,"",{}])",
        R"({"text":"已领取 \"quoted\" \\ back"})",
    };
    for (const char* text : texts) {
        std::string error;
        auto v = JsonValue::Parse(text, &error);
        ASSERT_TRUE(v) << text << ": " << error;
        EXPECT_EQ(v->Dump(), text);
    }
}

TEST(JsonValueTest, IndentedDumpPutsOneItemPerLine) {
    JsonValue root = JsonValue::MakeObject();
    JsonValue list = JsonValue::MakeArray();
    list.Append(101u);
    list.Append(102u);
    root.Set("WeaponUnlcok", std::move(list));
    root.Set("SkinUnlcok", JsonValue::MakeArray());
    root.Set("SkinEquip", JsonValue::MakeObject());
    // Empty containers stay on one line as [] and {}, and no newline follows the last brace.
    EXPECT_EQ(root.Dump(2), "{\n"
                            "  \"WeaponUnlcok\": [\n"
                            "    101,\n"
                            "    102\n"
                            "  ],\n"
                            "  \"SkinUnlcok\": [],\n"
                            "  \"SkinEquip\": {}\n"
                            "}");
}

TEST(JsonValueTest, TypedReadsRefuseOtherTypesAndValuesThatDoNotFit) {
    auto v = JsonValue::Parse(R"({"neg":-3,"big":18446744073709551615,"half":0.5,"s":"7","b":true})");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->Find("neg")->AsInt64(), -3);
    // A negative number gives no value here instead of wrapping to a huge unsigned one. In the
    // same way 2^64-1 is refused as Int64 and 0.5 is not truncated to 0.
    EXPECT_FALSE(v->Find("neg")->AsUInt64());
    EXPECT_EQ(v->Find("big")->AsUInt64(), UINT64_MAX);
    EXPECT_FALSE(v->Find("big")->AsInt64());
    EXPECT_FALSE(v->Find("half")->AsInt64());
    EXPECT_EQ(v->Find("half")->AsDouble(), 0.5);
    EXPECT_FALSE(v->Find("s")->AsInt64());
    EXPECT_EQ(v->Find("s")->AsString(), "7");
    EXPECT_EQ(v->Find("b")->AsBool(), true);
    EXPECT_FALSE(v->Find("b")->AsString());
    EXPECT_EQ(v->Find("missing"), nullptr);
}

TEST(JsonValueTest, RepeatedMemberReadsAsItsLastValue) {
    auto v = JsonValue::Parse(R"({"k":1,"k":2})");
    ASSERT_TRUE(v);
    // The parsed text holds both members and Find must yield the later one, while Set replaces the
    // earlier value, so the dump below shows a single k.
    EXPECT_EQ(v->Find("k")->AsInt64(), 2);
    JsonValue o = JsonValue::MakeObject();
    o.Set("k", 1);
    o.Set("k", 3);
    EXPECT_EQ(o.Dump(), R"({"k":3})");
}

TEST(JsonValueTest, BadTextIsRefusedWithWhereAndWhat) {
    struct Case {
        std::string text;
        const char* fragment;
    };
    // Columns count from 1. The unfinished array has 14 characters, so the end of input is column
    // 15; in {"a":tru} the brace that breaks the literal is the ninth character.
    const Case cases[] = {
        {"", "unexpected end of input"},
        {R"({"CurSignIn":[)", "column 15"},
        {R"({"a":1} trailing)", "expected end of input"},
        {R"({"a":tru})", "column 9"},
        {"\"\xff\"", "invalid"},
        {std::string(JsonValue::kMaxDepth + 1, '[') + std::string(JsonValue::kMaxDepth + 1, ']'),
         "nested deeper"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(JsonValue::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.fragment), std::string::npos) << c.text << " -> " << error;
    }
    // Nesting up to the limit is fine.
    const std::string deep = std::string(JsonValue::kMaxDepth, '[') + std::string(JsonValue::kMaxDepth, ']');
    EXPECT_TRUE(JsonValue::Parse(deep));
}

TEST(JsonValueTest, DumpOfInvalidUtf8ReplacesTheBadBytes) {
    // The constructor takes the bad byte that Parse refuses, so Dump has to deal with it: \xff
    // becomes EF BF BD, the UTF-8 form of U+FFFD.
    JsonValue v(std::string("a\xff"));
    EXPECT_EQ(v.Dump(), "\"a\xEF\xBF\xBD\"");
}

} // namespace
