// Glyphs rasterised at build time ("Fonts/GameFont.glyphs", written by tools' fontbake from the
// game's font subset), so a build without a font engine (the browser) still draws text: a
// string's pixels are the glyphs' coverage placed along the baseline, line by line.
// File layout (little-endian): "SRGL", u32 version, u16 size, u16 height, u16 lineSkip,
// u16 reserved, u32 glyph count, then per glyph u32 code point, i16 advance, i16 left,
// i16 top, u16 width, u16 height, u32 offset; then u32 byte count and the coverage bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BakedFont {
public:
    struct Glyph {
        uint32_t codePoint = 0;
        int16_t advance = 0;
        int16_t left = 0; // bitmap's left edge from the pen
        int16_t top = 0;  // bitmap's top row from the line's top
        uint16_t width = 0, height = 0;
        uint32_t offset = 0; // into the coverage bytes
    };
    // One string's coverage, rows top first, one byte a pixel.
    struct Bitmap {
        int width = 0, height = 0;
        std::vector<uint8_t> alpha;
    };
    static constexpr uint32_t kVersion = 1;
    static constexpr uint32_t kMaxGlyphs = 65536;

    // Reads a baked font; `label` names it in errors. A damaged file is logged (what and at
    // which byte) and leaves the font empty.
    bool Parse(std::string_view label, const std::vector<uint8_t>& bytes);
    // Loads the resource at `path` (".glyphs").
    bool Load(std::string_view path);
    // The file for `glyphs` and their coverage (what fontbake writes).
    [[nodiscard]] static std::vector<uint8_t> Serialize(int size, int height, int lineSkip,
                                                        const std::vector<Glyph>& glyphs,
                                                        const std::vector<uint8_t>& coverage);

    // Lays out UTF-8 `text` (lines split at '\n'); characters the font lacks are skipped.
    // False when nothing would be drawn.
    bool Render(std::string_view text, Bitmap& out) const;

    [[nodiscard]] bool empty() const { return _glyphs.empty(); }
    [[nodiscard]] int size() const { return _size; }
    [[nodiscard]] int lineSkip() const { return _lineSkip; }
    [[nodiscard]] const Glyph* Find(uint32_t codePoint) const;

private:
    int _size = 0, _height = 0, _lineSkip = 0;
    std::unordered_map<uint32_t, Glyph> _glyphs;
    std::vector<uint8_t> _coverage;
};
