// The JSON reader against the JSON library's own: the same document, down to the kind of each
// number, for the game's files and for texts at the edges of the grammar, and a refusal for
// every text the library refuses.
#include "Platform/Resources/JsonReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {
void ExpectAsTheLibrary(const std::string& text, const std::string& label) {
    EXPECT_EQ(JsonReader::Difference(text), "") << label;
}
} // namespace

TEST(JsonReader, EveryGameFileReadsAsTheLibraryReadsIt) {
    int files = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(SR_SOURCE_DIR "/Resources")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        std::ifstream in(e.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ExpectAsTheLibrary(text, e.path().string());
        ++files;
    }
    EXPECT_GT(files, 100);
}

TEST(JsonReader, TextsAtTheEdgesOfTheGrammar) {
    const std::vector<std::string> texts = {
        // Numbers: kinds, limits, overflow and forms the grammar refuses.
        "0",
        "-0",
        "7",
        "-7",
        "01",
        "-01",
        "1.",
        ".5",
        "+1",
        "-",
        "-a",
        "1.5",
        "1e5",
        "1E+5",
        "2e-3",
        "0.1e-2",
        "1e-400",
        "1e400",
        "-1e400",
        "123456789012345678901234567890",
        "18446744073709551615",
        "18446744073709551616",
        "9223372036854775807",
        "-9223372036854775808",
        "-9223372036854775809",
        "3.14159265358979323846264338327950288",
        "1e",
        "1e+",
        "[1true]",
        "[1 2]",
        // Strings: escapes, pairs of halves, UTF-8 well-formedness, raw control characters.
        R"("plain")",
        R"("\"\\\/\b\f\n\r\t")",
        R"("\u00e9\u4e2d\ud83d\ude00")",
        R"("\uD83D\uDE00")",
        R"("\ud83d")",
        R"("\ude00")",
        R"("\ud83dx")",
        R"("\ud83d\u0041")",
        R"("\u12")",
        R"("\u12G4")",
        R"("\x")",
        R"("\u0000")",
        "\"tab\there\"",
        "\"\xc3\xa9 \xe4\xb8\xad \xf0\x9f\x98\x80\"",
        "\"\xc3\"",
        "\"\xc0\xaf\"",
        "\"\xe0\x80\xaf\"",
        "\"\xed\xa0\x80\"",
        "\"\xf4\x90\x80\x80\"",
        "\"\xf5\x80\x80\x80\"",
        "\"\x80\"",
        "\"\xef\xbf\xbf\"",
        "\"open",
        std::string("\"a\0b\"", 5),
        // Containers, members, white space, duplicates (the later one stands).
        "[]",
        "{}",
        " [ 1 , [ ] , { } ] ",
        "[1,]",
        "[,]",
        "[",
        "]",
        R"({"a":1,})",
        R"({"a" 1})",
        R"({a:1})",
        R"({"a":1 "b":2})",
        R"({"a":1,"a":[2]})",
        R"({"a":{"b":1},"a":{"c":2}})",
        R"({"":""})",
        R"({"z":1,"a":2,"m":{"y":null,"b":false,"t":true}})",
        "[[[[[]]]]]",
        "[{\"k\":[{}]}]",
        // Literals, byte order marks, what may follow the value.
        "true",
        "false",
        "null",
        "tru",
        "nul",
        "nulll",
        "True",
        "null x",
        "",
        " ",
        "\t\r\n 5 \n",
        "\xEF\xBB\xBF{}",
        "\xEF\xBB{}",
        "\xEF{}",
        "{}\xEF\xBB\xBF",
        std::string("[0]\0", 4),
        std::string("[0] \0 ]]", 7),
        std::string("\0", 1),
        std::string("[\0]", 3),
        "[0]//",
        std::string(10000, '[') + std::string(10000, ']'),
        std::string(100000, '['),
    };
    for (const std::string& t : texts)
        ExpectAsTheLibrary(t, t.size() > 60 ? t.substr(0, 60) + "..." : t);
}
