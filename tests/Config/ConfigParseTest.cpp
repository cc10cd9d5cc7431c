/*
 * Checks how ConfigParse turns the text of a table cell into values: newline markers, quotation
 * marks and separated lists. Each test passes literals straight to its functions, so no table or
 * fixture is needed. An empty cell, written "" or "0", gives nullopt as a string list.
 */
#include "Config/ConfigParse.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

TEST(ConfigParse, NewLineMarkers) {
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("one/ntwo"), "one\ntwo");
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("one\\ntwo"), "one\ntwo");
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol("a\\n/nb"), "a\n\nb");
    EXPECT_EQ(ConfigParse::ReplaceNewLineSymbol(""), "");
}

TEST(ConfigParse, StringIsNullAndQuotes) {
    EXPECT_TRUE(ConfigParse::StringIsNull(""));
    EXPECT_TRUE(ConfigParse::StringIsNull("0"));
    EXPECT_FALSE(ConfigParse::StringIsNull("00"));
    EXPECT_FALSE(ConfigParse::StringIsNull(" "));
    EXPECT_EQ(ConfigParse::DelQuotationMarks("\"quoted\""), "quoted");
    // A closing mark without an opening one is left alone.
    EXPECT_EQ(ConfigParse::DelQuotationMarks("plain\""), "plain\"");
    EXPECT_EQ(ConfigParse::DelQuotationMarks("\""), "");
}

TEST(ConfigParse, Lists) {
    using List = std::vector<std::string>;
    struct Case {
        const char* text;
        std::optional<List> pieces;
    };
    // A separator ends a piece, so one at the end adds no empty piece, while two in a row do.
    const Case cases[] = {
        {"one,two,", List{"one", "two"}},
        {"one,,two", List{"one", "", "two"}},
        {",", List{""}},
        {"one,two,,", List{"one", "two", ""}},
        {"0", std::nullopt},
        {"", std::nullopt},
        {"x", List{"x"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(ConfigParse::ToStringList(c.text, ','), c.pieces) << c.text;
    EXPECT_TRUE(ConfigParse::ToIntList("", ',').empty());
    // Number lists skip empty pieces, which string lists keep.
    EXPECT_EQ(ConfigParse::ToIntList("1,-2,,3,", ','), (std::vector<int32_t>{1, -2, 3}));
    EXPECT_EQ(ConfigParse::ToUintList("101|202", '|'), (std::vector<uint32_t>{101, 202}));
    LogCapture log;
    // An unreadable piece is logged and dropped; the rest survive.
    EXPECT_EQ(ConfigParse::ToIntList("1,x,2", ','), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(log.HasError("\"x\""));
}
