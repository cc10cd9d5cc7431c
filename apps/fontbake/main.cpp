// fontbake FONT.ttf OUT.glyphs: the game font's glyphs at the labels' size, for the browser
// build, which draws text without a font engine.
#include "Platform/Render/FontBake/GlyphBaker.h"
#include "Platform/Render/Gles3/LabelAtlas.h"

#include <cstdio>
#include <fstream>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fontbake FONT.ttf OUT.glyphs\n");
        return 2;
    }
    std::vector<uint8_t> bytes;
    if (!GlyphBaker::Bake(argv[1], LabelAtlas::kBaseSize, bytes)) return 1;
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "fontbake: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
