/*
 * Checks that Csv::Parse splits text into rows whose fields carry text, line and column, that bad
 * quoting fails with an error opening with file, line and column, and that Csv::Quote output
 * parses back to the same string.
 */
#include "Platform/Serialization/Csv.h"

#include <gtest/gtest.h>

TEST(Csv, SplitsQuotedFieldsWithCommasNewlinesAndQuotes) {
    std::vector<CsvRow> rows;
    std::string error;
    ASSERT_TRUE(
        Csv::Parse("\xEF\xBB\xBFID,Des\r\n1,\"a, b\"\n2,\"line1\nline2\"\n\n3,\"say \"\"hi\"\"\"\n4,\n",
                   "t.csv", rows, error))
        << error;
    ASSERT_EQ(rows.size(), 5u);
    // The text starts with the UTF-8 byte order mark (EF BB BF), so an exact "ID" needs the parser
    // to drop it.
    EXPECT_EQ(rows[0][0].text, "ID");
    EXPECT_EQ(rows[1][1].text, "a, b");
    EXPECT_EQ(rows[2][1].text, "line1\nline2");
    EXPECT_EQ(rows[3][1].text, "say \"hi\"");
    EXPECT_EQ(rows[3][0].line, 6); // the quoted line break counts, the blank line is skipped
    EXPECT_EQ(rows[4][1].text, "");
    // Columns count fields from 1, not characters: the empty field after "4," is column 2.
    EXPECT_EQ(rows[4][1].column, 2);
}

TEST(Csv, ErrorsNameFileLineAndColumn) {
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"ID,Des\n1,\"open\n", "t.csv:2:2:"},
        {"ID,Des\n1,\"x\"y\n", "t.csv:2:2:"},
        {"ID,Des\n1,a\"b\n", "t.csv:2:2:"},
    };
    for (auto& c : cases) {
        std::vector<CsvRow> rows;
        std::string error;
        EXPECT_FALSE(Csv::Parse(c.text, "t.csv", rows, error)) << c.text;
        // rfind with position 0 can match only at the start, so the location must open the
        // message.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
    }
}

TEST(Csv, QuoteRoundTrips) {
    for (std::string s : {"plain", "a,b", "say \"x\"", "two\nlines", ""}) {
        std::vector<CsvRow> rows;
        std::string error;
        ASSERT_TRUE(Csv::Parse("x," + Csv::Quote(s) + "\n", "t.csv", rows, error));
        EXPECT_EQ(rows[0][1].text, s);
    }
}
