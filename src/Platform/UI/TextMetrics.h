// Widths of label text from the game font's own metrics (its advance widths and character
// map), read once from "Fonts/GameFont" without any font library, so headless tools can tell
// whether a label fits its box. Kerning is ignored; the renderer's text differs by a pixel or so.
#pragma once

#include "Platform/Core/Vector2.h"
#include "Platform/UI/RichText.h"

#include <string_view>
#include <vector>

class TextMetrics {
public:
    static constexpr const char* kFontPath = "Fonts/GameFont";

    // Advance of one character in ems; characters the font lacks count one em. False when the
    // font has no glyph for it.
    static bool Advance(char32_t codepoint, float& ems);
    // Width of the UTF-8 text at `fontSize` units.
    [[nodiscard]] static float Width(std::string_view utf8, float fontSize);
    // Size of a label's runs: the widest line (inline sprites one font size wide) and the lines'
    // height at `lineSpacing`, as the renderer lays them out.
    [[nodiscard]] static Vector2 Measure(const std::vector<RichTextRun>& runs, float fontSize,
                                         float lineSpacing);
    // True when every character of the runs has a glyph in the font.
    [[nodiscard]] static bool AllGlyphs(const std::vector<RichTextRun>& runs);
    static void ClearCache();
};
