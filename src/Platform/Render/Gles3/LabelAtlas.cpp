/*
 * Turns strings into texture rectangles: a lookup that misses rasterises the text into a scratch
 * coverage buffer, places it on the current shelf of the atlas and uploads it. Shelves fill left
 * to right and stack by increasing y; when none fits, the whole atlas is emptied and packing
 * starts again. Initialize must succeed before lookups, and creation, uploads and destruction need
 * the GL context to be current.
 */
#include "Platform/Render/Gles3/LabelAtlas.h"

#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourceFiles.h"

#include <algorithm>

#include <GLES3/gl3.h>
#ifndef __EMSCRIPTEN__
#include <SDL.h>
#include <SDL_ttf.h>
#endif

LabelAtlas::~LabelAtlas() {
#ifndef __EMSCRIPTEN__
    // The font reads from _fontBytes, which is destroyed only after this body has run, so it must
    // be closed here.
    if (_font) TTF_CloseFont(_font);
#endif
    if (_texture) glDeleteTextures(1, &_texture);
}

bool LabelAtlas::Initialize(std::string_view fontPath) {
#ifndef __EMSCRIPTEN__
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Errorf("[Render] font engine failed: %s", TTF_GetError());
        return false;
    }
#endif
    glGenTextures(1, &_texture);
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Coverage only (the text is white until tinted): one byte a pixel, a quarter of RGBA.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Storage allocated from a null pointer has undefined contents, so the first clear happens
    // here.
    Reset();

#ifdef __EMSCRIPTEN__
    // The browser has no font engine: the glyphs were baked from the same font at build time.
    if (!_baked.Load(fontPath)) return false;
    _lineSkip = _baked.lineSkip();
    return true;
#else
    if (!ResourceFiles::LoadBytes(fontPath, _fontBytes, ".ttf")) return false;
    // SDL wraps the bytes without copying them, so _fontBytes must not change while the font is
    // open. The 1 passed below hands the stream to SDL_ttf, which closes it, also when opening
    // fails.
    SDL_RWops* rw = SDL_RWFromConstMem(_fontBytes.data(), static_cast<int>(_fontBytes.size()));
    _font = rw ? TTF_OpenFontRW(rw, 1, kBaseSize) : nullptr;
    if (!_font) {
        Log::Errorf("[Render] font \"%.*s\" could not be opened: %s", static_cast<int>(fontPath.size()),
                    fontPath.data(), TTF_GetError());
        return false;
    }
    _lineSkip = TTF_FontLineSkip(_font);
    return true;
#endif
}

// Drops every entry, so pointers from earlier Get calls dangle afterwards. The clear goes up in 32
// strips of 64 rows, which needs a 128 KiB buffer instead of 4 MiB.
void LabelAtlas::Reset() {
    _entries.clear();
    _x = _y = _rowHeight = 0;
    // Clear the old pixels so reused space never shows stale text at the edges.
    std::vector<uint8_t> zero(static_cast<size_t>(kSize) * 64, 0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int y = 0; y < kSize; y += 64)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, kSize, 64, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

bool LabelAtlas::Rasterise(const std::string& text, int& width, int& height) {
#ifdef __EMSCRIPTEN__
    BakedFont::Bitmap bitmap;
    if (!_baked.Render(text, bitmap)) return false;
    // Larger text is cut off at 2046 pixels, so with its one-texel gap it still fits an empty
    // atlas.
    width = std::min(bitmap.width, kSize - 2);
    height = std::min(bitmap.height, kSize - 2);
    _coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row)
        std::copy_n(bitmap.alpha.data() + static_cast<size_t>(row) * static_cast<size_t>(bitmap.width), width,
                    _coverage.data() + static_cast<size_t>(row) * static_cast<size_t>(width));
    return true;
#else
    if (!_font) return false;
    // A wrap length of 0 breaks lines only at newlines in the text.
    SDL_Surface* raw = TTF_RenderUTF8_Blended_Wrapped(_font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0); // RGBA bytes in memory
    SDL_FreeSurface(raw);
    if (!s) return false;
    width = std::min(s->w, kSize - 2);
    height = std::min(s->h, kSize - 2);
    // The alpha of each pixel is its coverage; that byte alone goes to the atlas.
    _coverage.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int row = 0; row < height; ++row) {
        // Surface rows may be padded, so the source steps by pitch while the coverage rows are
        // packed tightly.
        const auto* src =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(row) * size_t(s->pitch);
        uint8_t* dst = _coverage.data() + static_cast<size_t>(row) * size_t(width);
        for (int x = 0; x < width; ++x)
            dst[x] = src[x * 4 + 3];
    }
    SDL_FreeSurface(s);
    return true;
#endif
}

// The returned pointer survives later insertions, since map nodes do not move, but not a Reset.
// Failed strings are not stored, so asking again rasterises again.
const LabelAtlas::Entry* LabelAtlas::Get(std::string_view text) {
    if (auto it = _entries.find(text); it != _entries.end()) return &it->second;
    if (text.empty()) return nullptr;
    std::string key(text);
    int w = 0, h = 0;
    if (!Rasterise(key, w, h)) return nullptr;
    // With a 1500-pixel text placed first, _x is 1501; a 600-pixel one would need 2102 of 2048, so
    // it opens a new shelf. The extra texel keeps linear filtering from picking up a neighbour.
    if (_x + w + 1 > kSize) { // next shelf
        _x = 0;
        _y += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (_y + h + 1 > kSize) { // full: start over; what is still shown comes back next frame
        Reset();
    }
    glBindTexture(GL_TEXTURE_2D, _texture);
    // Rows are w bytes with no padding; at the default alignment of 4, a 5-pixel row would be read
    // as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, _x, _y, w, h, GL_RED, GL_UNSIGNED_BYTE, _coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    float k = 1.0f / kSize;
    Entry e{static_cast<float>(_x) * k,     static_cast<float>(_y) * k, static_cast<float>(_x + w) * k,
            static_cast<float>(_y + h) * k, static_cast<float>(w),      static_cast<float>(h)};
    _x += w + 1;
    _rowHeight = std::max(_rowHeight, h);
    return &_entries.emplace(std::move(key), e).first->second;
}
