/*
 * Walks the code points from space to 0xffff, renders each glyph the font provides in white, trims
 * it to its inked box and appends the alpha bytes to one coverage array. Glyph records point into
 * that array by offset, and BakedFont::Serialize packs both with the font's line metrics. The font
 * stays open until those metrics are read.
 */
#include "Platform/Render/FontBake/GlyphBaker.h"

#include "Platform/Core/Log.h"
#include "Platform/Render/BakedFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

bool GlyphBaker::Bake(const std::string& ttfFile, int pixelSize, std::vector<uint8_t>& out) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Errorf("[Render] font engine failed: %s", TTF_GetError());
        return false;
    }
    TTF_Font* font = TTF_OpenFont(ttfFile.c_str(), pixelSize);
    if (!font) {
        Log::Errorf("[Render] font \"%s\" could not be opened: %s", ttfFile.c_str(), TTF_GetError());
        return false;
    }
    std::vector<BakedFont::Glyph> glyphs;
    std::vector<uint8_t> coverage;
    for (uint32_t cp = 0x20; cp <= 0xffff; ++cp) {
        if (cp >= 0xd800 && cp <= 0xdfff) continue; // surrogates are no characters
        if (!TTF_GlyphIsProvided32(font, cp)) continue;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
        BakedFont::Glyph g;
        g.codePoint = cp;
        g.advance = static_cast<int16_t>(advance);
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
        // In this format the bytes in memory run R, G, B, A on a little-endian machine, hence the
        // + 3 for alpha below.
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (s) {
            // Keep only the inked box; the surface's pen sits right of any left overhang.
            const auto* px = static_cast<const uint8_t*>(s->pixels);
            int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (px[y * s->pitch + x * 4 + 3]) {
                        x0 = std::min(x0, x);
                        x1 = std::max(x1, x);
                        y0 = std::min(y0, y);
                        y1 = std::max(y1, y);
                    }
            // A glyph without ink, such as the space, keeps zero width and height but is still
            // listed for its advance.
            if (x1 >= 0) {
                // With minx = -2 the pen is at column 2, so ink starting in column 0 gets left =
                // -2.
                const int pen = std::max(0, -minx);
                g.left = static_cast<int16_t>(x0 - pen);
                g.top = static_cast<int16_t>(y0);
                g.width = static_cast<uint16_t>(x1 - x0 + 1);
                g.height = static_cast<uint16_t>(y1 - y0 + 1);
                // Taken before the rows are appended; they are packed width bytes apart, without
                // the surface's padding.
                g.offset = static_cast<uint32_t>(coverage.size());
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x)
                        coverage.push_back(px[y * s->pitch + x * 4 + 3]);
            }
            SDL_FreeSurface(s);
        }
        glyphs.push_back(g);
    }
    out = BakedFont::Serialize(pixelSize, TTF_FontHeight(font), TTF_FontLineSkip(font), glyphs, coverage);
    TTF_CloseFont(font);
    return !glyphs.empty();
}
