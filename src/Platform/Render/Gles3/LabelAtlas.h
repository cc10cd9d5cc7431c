// Text rasterised once per distinct string and packed into one atlas texture, so every label
// and UI text of a frame draws from the same texture in one call. The strings come from
// SDL2_ttf on the desktop and from the glyphs baked at build time in the browser. The atlas is
// one channel (GL_R8): each texel is the text's coverage; the sprite shader reads it as white
// of that opacity, tinted by the vertex colour (see docs/rendering.md).
// Internal to the GLES3 backend.
#pragma once

#include "Platform/Render/BakedFont.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct _TTF_Font;

class LabelAtlas {
public:
    struct Entry {
        float u0, v0, u1, v1; // in the atlas
        float width, height;  // pixels at the base size
    };
    static constexpr int kSize = 2048;
    static constexpr int kBaseSize = 48; // font pixels the strings are rasterised at

    ~LabelAtlas();
    bool Initialize(std::string_view fontPath);
    // The atlas image of `text`, rasterising it on first use; nullptr when it cannot be made.
    const Entry* Get(std::string_view text);
    [[nodiscard]] unsigned texture() const { return _texture; }
    [[nodiscard]] float lineHeight() const { return static_cast<float>(_lineSkip); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    void Reset();
    // One string's coverage into _coverage, rows top first; false when it has none.
    bool Rasterise(const std::string& text, int& width, int& height);

#ifdef __EMSCRIPTEN__
    BakedFont _baked;
#else
    _TTF_Font* _font = nullptr;
    std::vector<uint8_t> _fontBytes; // SDL_ttf reads from this for the font's lifetime
#endif
    unsigned _texture = 0;
    int _lineSkip = kBaseSize;
    int _x = 0, _y = 0, _rowHeight = 0;
    std::unordered_map<std::string, Entry, Hash, std::equal_to<>> _entries;
    std::vector<uint8_t> _coverage; // one string's coverage on its way to the atlas
};
