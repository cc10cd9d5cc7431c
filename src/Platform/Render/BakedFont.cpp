/*
 * Reads and writes a little-endian glyph file and draws text from it into an 8-bit alpha bitmap.
 * Serialize and Parse mirror each other field by field, so a layout change in one needs the same
 * change in the other. Load fetches the bytes and hands them to Parse, which fills the glyph map
 * and the coverage bytes that Render later draws from. Parse checks the pixel range of each glyph
 * once, which is why Render indexes the coverage without checking again.
 */
#include "Platform/Render/BakedFont.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"

#include <algorithm>
#include <cstring>

namespace {

// Cursor over a byte vector it only refers to, so the vector must outlive it. A failed read moves
// nothing, so at() then gives the start of the field that did not fit.
class Reader {
public:
    Reader(const std::vector<uint8_t>& b) : _b(b) {}
    bool U16(uint16_t& v) { return Bytes(&v, 2); }
    bool I16(int16_t& v) { return Bytes(&v, 2); }
    bool U32(uint32_t& v) { return Bytes(&v, 4); }
    [[nodiscard]] size_t at() const { return _at; }
    [[nodiscard]] size_t left() const { return _b.size() - _at; }

private:
    bool Bytes(void* out, size_t n) { // the file is little-endian, as every target is
        if (left() < n) return false;
        std::memcpy(out, _b.data() + _at, n);
        _at += n;
        return true;
    }
    const std::vector<uint8_t>& _b;
    size_t _at = 0;
};

void Put(std::vector<uint8_t>& out, const void* v, size_t n) {
    const auto* p = static_cast<const uint8_t*>(v);
    out.insert(out.end(), p, p + n);
}

// The next code point of UTF-8 `s` from `i`; a broken sequence reads as one U+FFFD byte.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto c = static_cast<uint8_t>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte gives the number of continuation bytes: 0xc3 one, 0xe2 two. A stray 0x80 to
    // 0xbf gives -1 and is refused below.
    int extra = c >= 0xf0 ? 3 : c >= 0xe0 ? 2 : c >= 0xc0 ? 1 : -1;
    if (extra < 0 || i + static_cast<size_t>(extra) > s.size()) return 0xfffd;
    // Keeps the lead byte's payload bits: the mask is 0x1f, 0x0f or 0x07 for 1, 2 or 3 extra
    // bytes. For c3 a9 that leaves 3, and 3 << 6 | 0x29 is 0xe9.
    uint32_t cp = c & (0x3fu >> extra);
    for (int k = 0; k < extra; ++k) {
        auto d = static_cast<uint8_t>(s[i]);
        // The offending byte is not consumed, so the next call decodes it afresh; a newline after
        // a cut sequence still breaks the line.
        if ((d & 0xc0) != 0x80) return 0xfffd;
        cp = cp << 6 | (d & 0x3f);
        ++i;
    }
    return cp;
}

} // namespace

// Drops the old glyphs first, so a failure leaves an empty font that Render refuses.
bool BakedFont::Parse(std::string_view label, const std::vector<uint8_t>& bytes) {
    _glyphs.clear();
    _coverage.clear();
    Reader r(bytes);
    auto fail = [&](const char* what) {
        Log::Errorf("[Render] glyph file \"%.*s\" is damaged: %s at byte %zu", static_cast<int>(label.size()),
                    label.data(), what, r.at());
        _glyphs.clear();
        _coverage.clear();
        return false;
    };
    uint32_t magic = 0, version = 0, count = 0, coverageBytes = 0;
    uint16_t size = 0, height = 0, lineSkip = 0, reserved = 0;
    if (!r.U32(magic) || std::memcmp(&magic, "SRGL", 4) != 0) return fail("not a glyph file");
    if (!r.U32(version) || version != kVersion) return fail("unknown version");
    if (!r.U16(size) || !r.U16(height) || !r.U16(lineSkip) || !r.U16(reserved) || size == 0 || height == 0)
        return fail("bad header");
    if (!r.U32(count) || count > kMaxGlyphs || count > r.left() / 20) return fail("bad glyph count");
    std::vector<Glyph> glyphs(count);
    for (Glyph& g : glyphs)
        if (!r.U32(g.codePoint) || !r.I16(g.advance) || !r.I16(g.left) || !r.I16(g.top) || !r.U16(g.width) ||
            !r.U16(g.height) || !r.U32(g.offset))
            return fail("truncated glyph table");
    // Must match exactly: extra bytes at the end fail just as missing ones do.
    if (!r.U32(coverageBytes) || coverageBytes != r.left()) return fail("coverage size does not match");
    // Summed in 64 bits, since a large offset plus the pixel count could wrap in 32 and pass.
    for (const Glyph& g : glyphs)
        if (static_cast<uint64_t>(g.offset) + uint64_t{g.width} * g.height > coverageBytes)
            return fail("a glyph's pixels lie outside the file");
    _coverage.assign(bytes.end() - coverageBytes, bytes.end());
    _size = size;
    _height = height;
    _lineSkip = lineSkip;
    for (const Glyph& g : glyphs)
        _glyphs.emplace(g.codePoint, g);
    return true;
}

// When loading the bytes fails, Parse is not run and the current font stays as it was.
bool BakedFont::Load(std::string_view path) {
    std::vector<uint8_t> bytes;
    return ResourceFiles::LoadBytes(path, bytes, ".glyphs") && Parse(path, bytes);
}

// Sizes are narrowed to 16 bits, and Parse refuses a size or height of 0. Glyph offsets count from
// the start of the coverage, not of the file.
std::vector<uint8_t> BakedFont::Serialize(int size, int height, int lineSkip,
                                          const std::vector<Glyph>& glyphs,
                                          const std::vector<uint8_t>& coverage) {
    std::vector<uint8_t> out;
    const uint32_t version = kVersion, count = static_cast<uint32_t>(glyphs.size());
    const auto coverageBytes = static_cast<uint32_t>(coverage.size());
    const uint16_t header[4] = {static_cast<uint16_t>(size), static_cast<uint16_t>(height),
                                static_cast<uint16_t>(lineSkip), 0};
    Put(out, "SRGL", 4);
    Put(out, &version, 4);
    Put(out, header, sizeof header);
    Put(out, &count, 4);
    for (const Glyph& g : glyphs) {
        Put(out, &g.codePoint, 4);
        Put(out, &g.advance, 2);
        Put(out, &g.left, 2);
        Put(out, &g.top, 2);
        Put(out, &g.width, 2);
        Put(out, &g.height, 2);
        Put(out, &g.offset, 4);
    }
    Put(out, &coverageBytes, 4);
    out.insert(out.end(), coverage.begin(), coverage.end());
    return out;
}

// The pointer holds until the next Parse, which clears the map.
const BakedFont::Glyph* BakedFont::Find(uint32_t codePoint) const {
    auto it = _glyphs.find(codePoint);
    return it == _glyphs.end() ? nullptr : &it->second;
}

bool BakedFont::Render(std::string_view text, Bitmap& out) const {
    out = {};
    if (_glyphs.empty() || text.empty()) return false;
    // First pass: the extent of every line, as the font engine would size the surface.
    struct Placed {
        const Glyph* glyph;
        int x, y;
    };
    // Placements are kept because the bitmap's width is known only after the last glyph.
    std::vector<Placed> placed;
    int lines = 1, pen = 0, width = 0;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        if (cp == '\n') {
            ++lines;
            pen = 0;
            continue;
        }
        const Glyph* g = Find(cp);
        if (!g) continue;
        int x = pen + g->left;
        // The copy loop tests only the right edge, so a negative x is raised here: pen 0 with left
        // -2 draws from column 0.
        placed.push_back({g, std::max(x, 0), (lines - 1) * _lineSkip + g->top});
        pen += g->advance;
        // The pen counts too, so trailing spaces widen the bitmap; so does ink past the advance:
        // left 1, width 9 and advance 8 give 10.
        width = std::max({width, pen, x + g->width});
    }
    if (width <= 0) return false;
    out.width = width;
    // Only the last line takes the full height: 3 lines with skip 20 and height 18 give 58.
    out.height = (lines - 1) * _lineSkip + _height;
    out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (const Placed& p : placed) {
        const Glyph& g = *p.glyph;
        for (int row = 0; row < g.height; ++row) {
            int y = p.y + row;
            if (y < 0 || y >= out.height) continue;
            const uint8_t* src = _coverage.data() + g.offset + static_cast<size_t>(row) * g.width;
            uint8_t* dst = out.alpha.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
            for (int col = 0; col < g.width && p.x + col < out.width; ++col)
                dst[p.x + col] = std::max(dst[p.x + col], src[col]); // neighbours may overlap
        }
    }
    return true;
}
