// The baked glyph file the browser build draws its text from: layout of strings from a small
// hand-made font, the real baked game font, and damaged files refused with the byte at fault.
#include "Platform/Render/BakedFont.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Two glyphs: 'a' a 2x2 block one pixel right of the pen, 'b' a 1x3 bar hanging one pixel left
// of it. Height 6, line skip 7; the coverage values are distinct so placement shows.
struct TinyFont : ::testing::Test {
    std::vector<BakedFont::Glyph> glyphs{{'a', 4, 1, 2, 2, 2, 0}, {'b', 3, -1, 1, 1, 3, 4}};
    std::vector<uint8_t> coverage{10, 11, 12, 13, 20, 21, 22};
    std::vector<uint8_t> bytes = BakedFont::Serialize(8, 6, 7, glyphs, coverage);
    BakedFont font;
    void SetUp() override { ASSERT_TRUE(font.Parse("tiny", bytes)); }
    static int At(const BakedFont::Bitmap& b, int x, int y) {
        return b.alpha[static_cast<size_t>(y) * static_cast<size_t>(b.width) + static_cast<size_t>(x)];
    }
};

} // namespace

TEST_F(TinyFont, GlyphsSitAlongThePenAndLinesStepByTheLineSkip) {
    BakedFont::Bitmap b;
    ASSERT_TRUE(font.Render("ab", b));
    // 'a' spans x 1..2 of its 4 advance; 'b' starts at pen 4, one pixel left: x 3.
    EXPECT_EQ(b.width, 7); // both advances
    EXPECT_EQ(b.height, 6);
    EXPECT_EQ(At(b, 1, 2), 10);
    EXPECT_EQ(At(b, 2, 3), 13);
    EXPECT_EQ(At(b, 3, 1), 20);
    EXPECT_EQ(At(b, 3, 3), 22);
    EXPECT_EQ(At(b, 0, 0), 0);

    ASSERT_TRUE(font.Render("a\nb", b));
    EXPECT_EQ(b.height, 7 + 6);
    EXPECT_EQ(At(b, 1, 2), 10);
    EXPECT_EQ(At(b, 0, 7 + 1), 20); // the second line's 'b' is kept inside the picture
}

TEST_F(TinyFont, CharactersTheFontLacksAreSkippedAndNothingDrawnIsFalse) {
    BakedFont::Bitmap b;
    ASSERT_TRUE(font.Render("a\xE4\xB8\xAD"
                            "a",
                            b)); // an unknown CJK character between two a's
    EXPECT_EQ(b.width, 8);
    EXPECT_FALSE(font.Render("\xE4\xB8\xAD", b));
    EXPECT_FALSE(font.Render("", b));
    EXPECT_FALSE(font.Render("\xff", b)); // broken UTF-8 reads as a character the font lacks
}

TEST_F(TinyFont, DamagedFilesAreRefusedWithTheByteAtFault) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<uint8_t>&);
        const char* what;
    } cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }, "not a glyph file at byte 0"},
        {"magic", [](std::vector<uint8_t>& b) { b[0] = 'X'; }, "not a glyph file"},
        {"version", [](std::vector<uint8_t>& b) { b[4] = 9; }, "unknown version at byte 8"},
        {"count", [](std::vector<uint8_t>& b) { b[16] = 0xff; }, "bad glyph count at byte 20"},
        {"truncated", [](std::vector<uint8_t>& b) { b.resize(30); }, "bad glyph count"},
        {"offset", [](std::vector<uint8_t>& b) { b[20 + 16] = 200; }, "pixels lie outside the file"},
        {"coverage", [](std::vector<uint8_t>& b) { b.pop_back(); }, "coverage size does not match"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> damaged = bytes;
        c.damage(damaged);
        LogCapture log;
        BakedFont f;
        EXPECT_FALSE(f.Parse("Fonts/Broken.glyphs", damaged));
        EXPECT_TRUE(f.empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"Fonts/Broken.glyphs", c.what})) << log.Dump();
    }
}

TEST(BakedFont, TheBakedGameFontDrawsTheGamesTexts) {
    std::string path = std::string(SR_BINARY_DIR) + "/Resources/Fonts/GameFont.glyphs";
    if (!std::ifstream(path)) GTEST_SKIP() << "no baked font in this build (needs the windowed host)";
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    BakedFont font;
    ASSERT_TRUE(font.Parse(path, bytes));
    EXPECT_EQ(font.size(), 48);
    for (const char* text : {"0123456789", "关卡1", "胜利！", "Squad Run"}) {
        BakedFont::Bitmap b;
        ASSERT_TRUE(font.Render(text, b)) << text;
        int inked = 0;
        for (uint8_t a : b.alpha)
            inked += a > 128;
        EXPECT_GT(inked, 20 * static_cast<int>(std::strlen(text) / 3)) << text;
        EXPECT_GT(b.width, b.height) << text;
    }
}
