// Bakes every glyph a TrueType font provides into the baked-glyph file (BakedFont), with the
// same font engine and size the desktop labels use, for builds that have no font engine.
// Build-time tool code (apps/fontbake); needs SDL2_ttf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GlyphBaker {
public:
    // Rasterises `ttfFile` at `pixelSize` into `out`; logs and returns false on failure.
    [[nodiscard]] static bool Bake(const std::string& ttfFile, int pixelSize, std::vector<uint8_t>& out);
};
