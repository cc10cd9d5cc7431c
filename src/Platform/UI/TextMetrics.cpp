// TrueType tables read here: head (units per em), hhea (number of long metrics), hmtx
// (advances) and cmap (format 4 or 12 subtables of the Unicode encodings).

#include "Platform/UI/TextMetrics.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace {
// Measures label text from tables parsed out of the font file. The first Advance runs Load, which
// locates the tables, fills the shared Font with advances and a codepoint map and sets `ok`; later
// calls only look up until ClearCache. Width and AllGlyphs decode UTF-8 one code point at a time
// and ask Advance about each, and Measure sums Width per line of runs. Without a usable font,
// Advance guesses widths and reports each character as present.
struct Font {
    bool loaded = false, ok = false;
    float unitsPerEm = 1000;
    std::vector<uint16_t> advances;                // by glyph id
    std::unordered_map<char32_t, uint16_t> glyphs; // codepoint -> glyph id
};

Font& TheFont() {
    static Font font;
    return font;
}

// Bounds-checked big-endian reads. A read past the end returns 0 and clears `ok`, which is not set
// again, so loops stop on it and Load can judge the whole parse once at its end. It refers to the
// byte vector, which must outlive it.
struct Reader {
    const std::vector<uint8_t>& b;
    bool ok = true;
    uint32_t U16(size_t at) {
        if (at + 2 > b.size()) return ok = false, 0;
        return (uint32_t(b[at]) << 8) | b[at + 1];
    }
    uint32_t U32(size_t at) {
        if (at + 4 > b.size()) return ok = false, 0;
        return (U16(at) << 16) | U16(at + 2);
    }
};

void ReadCmap4(Reader& r, size_t at, Font& f) {
    uint32_t segX2 = r.U16(at + 6);
    // Four parallel arrays of segX2 bytes each, with two bytes of padding after the first. With
    // segX2 = 8 they start at 14, 24, 32 and 40 bytes from `at`.
    size_t ends = at + 14, starts = ends + segX2 + 2, deltas = starts + segX2, offsets = deltas + segX2;
    for (uint32_t i = 0; i < segX2 / 2 && r.ok; ++i) {
        uint32_t end = r.U16(ends + i * 2), start = r.U16(starts + i * 2);
        uint32_t delta = r.U16(deltas + i * 2), ro = r.U16(offsets + i * 2);
        // `c` is 32 bits wide, so it cannot wrap at an end of 0xFFFF; that value only closes the
        // table and is not mapped.
        for (uint32_t c = start; c <= end && c != 0xFFFF && r.ok; ++c) {
            uint32_t g = 0;
            if (ro == 0) {
                // The delta works modulo 65536, so it can be negative: 0x41 + 0xFFE3 = 0x10024,
                // masked to glyph 0x24.
                g = (c + delta) & 0xFFFF;
            } else {
                // The range offset counts bytes from its own entry in the offsets array, hence
                // that entry's position in the sum. A stored 0 means no glyph and must not get the
                // delta added.
                size_t gAt = offsets + i * 2 + ro + (c - start) * 2;
                g = r.U16(gAt);
                if (g) g = (g + delta) & 0xFFFF;
            }
            if (g) f.glyphs[static_cast<char32_t>(c)] = static_cast<uint16_t>(g);
        }
    }
}

// Each 12-byte group maps a run of code points to consecutive glyphs: start 0x4E00 with glyph 500
// gives 0x4E02 glyph 502. The caps on groups and on run length keep damaged counts from causing
// huge loops.
void ReadCmap12(Reader& r, size_t at, Font& f) {
    uint32_t groups = r.U32(at + 12);
    for (uint32_t i = 0; i < groups && i < 100000 && r.ok; ++i) {
        size_t g = at + 16 + size_t(i) * 12;
        uint32_t start = r.U32(g), end = r.U32(g + 4), glyph = r.U32(g + 8);
        for (uint32_t c = start; c <= end && c - start < 70000 && r.ok; ++c)
            f.glyphs[static_cast<char32_t>(c)] = static_cast<uint16_t>(glyph + (c - start));
    }
}

void Load(Font& f) {
    // Set first, so a font that fails to load is not read again for each character.
    f.loaded = true;
    std::vector<uint8_t> bytes;
    if (!ResourceFiles::LoadBytes(TextMetrics::kFontPath, bytes, ".ttf")) return;
    Reader r{bytes};
    size_t head = 0, hhea = 0, hmtx = 0, cmap = 0;
    uint32_t tables = r.U16(4);
    for (uint32_t i = 0; i < tables && r.ok; ++i) {
        size_t rec = 12 + size_t(i) * 16;
        uint32_t tag = r.U32(rec), off = r.U32(rec + 8);
        if (tag == 0x68656164) head = off; // 'head'
        if (tag == 0x68686561) hhea = off; // 'hhea'
        if (tag == 0x686D7478) hmtx = off; // 'hmtx'
        if (tag == 0x636D6170) cmap = off; // 'cmap'
    }
    // 0 can stand for "not found" because the file's own header sits at offset 0.
    if (!head || !hhea || !hmtx || !cmap) {
        Log::Error("[UI] Fonts/GameFont: no head, hhea, hmtx or cmap table; text widths are guessed");
        return;
    }
    // At least 1, because Advance divides by it.
    f.unitsPerEm = static_cast<float>(std::max<uint32_t>(r.U16(head + 18), 1));
    // Only this many glyphs have a four-byte record of their own, whose first half is the advance;
    // Advance gives later glyphs the last one.
    uint32_t metrics = r.U16(hhea + 34);
    for (uint32_t i = 0; i < metrics && r.ok; ++i)
        f.advances.push_back(static_cast<uint16_t>(r.U16(hmtx + i * 4)));
    // The best Unicode subtable: format 12 covers all planes, format 4 the basic one.
    size_t best4 = 0, best12 = 0;
    uint32_t subtables = r.U16(cmap + 2);
    for (uint32_t i = 0; i < subtables && r.ok; ++i) {
        size_t rec = cmap + 4 + size_t(i) * 8;
        uint32_t platform = r.U16(rec), encoding = r.U16(rec + 2);
        // Subtable offsets count from the start of cmap, not of the file.
        size_t at = cmap + r.U32(rec + 4);
        bool unicode = platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10));
        if (!unicode) continue;
        uint32_t format = r.U16(at);
        if (format == 4 && !best4) best4 = at;
        if (format == 12 && !best12) best12 = at;
    }
    if (best12)
        ReadCmap12(r, best12, f);
    else if (best4)
        ReadCmap4(r, best4, f);
    f.ok = r.ok && !f.advances.empty() && !f.glyphs.empty();
    if (!f.ok) Log::Error("[UI] Fonts/GameFont: damaged metrics tables; text widths are guessed");
}

// Next code point of UTF-8 text; malformed bytes read as one replacement character each.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    // The lead byte gives the number of continuation bytes. E4 B8 AD has two: 0x4, then 0x138,
    // then 0x4E2D.
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    char32_t c = extra == 3 ? b & 0x07 : extra == 2 ? b & 0x0F : extra == 1 ? b & 0x1F : b;
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it starts the next character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0xFFFD;
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}
} // namespace

bool TextMetrics::Advance(char32_t codepoint, float& ems) {
    Font& f = TheFont();
    if (!f.loaded) Load(f);
    if (!f.ok) {
        ems = codepoint < 0x2E80 ? 0.55f : 1.0f; // a guess: Latin half, CJK full width
        return true;
    }
    auto it = f.glyphs.find(codepoint);
    if (it == f.glyphs.end()) {
        ems = 1;
        return false;
    }
    uint16_t g = it->second;
    // back() has an element here because `ok` requires a non-empty list.
    uint16_t adv = g < f.advances.size() ? f.advances[g] : f.advances.back();
    ems = static_cast<float>(adv) / f.unitsPerEm;
    return true;
}

float TextMetrics::Width(std::string_view utf8, float fontSize) {
    float ems = 0;
    for (size_t i = 0; i < utf8.size();) {
        float a = 0;
        Advance(NextCodepoint(utf8, i), a);
        ems += a;
    }
    return ems * fontSize;
}

Vector2 TextMetrics::Measure(const std::vector<RichTextRun>& runs, float fontSize, float lineSpacing) {
    int lines = 0;
    for (const RichTextRun& r : runs)
        lines = std::max(lines, r.line + 1);
    // Lines without a run keep width 0 but still count towards the height.
    std::vector<float> widths(static_cast<size_t>(lines), 0.0f);
    for (const RichTextRun& r : runs) {
        float size = r.size > 0 ? static_cast<float>(r.size) : fontSize;
        widths[static_cast<size_t>(r.line)] += r.sprite.empty() ? Width(r.text, size) : size;
    }
    float widest = widths.empty() ? 0 : *std::max_element(widths.begin(), widths.end());
    // The height uses the label's own size, whatever size tags the runs carry: two lines at 20
    // with spacing 1.2 give 48.
    return {widest, static_cast<float>(lines) * fontSize * lineSpacing};
}

bool TextMetrics::AllGlyphs(const std::vector<RichTextRun>& runs) {
    for (const RichTextRun& r : runs)
        for (size_t i = 0; i < r.text.size();) {
            float a = 0;
            // With guessed metrics this is never false, so the answer then says nothing about the
            // font.
            if (!Advance(NextCodepoint(r.text, i), a)) return false;
        }
    return true;
}

void TextMetrics::ClearCache() {
    TheFont() = Font{};
}
