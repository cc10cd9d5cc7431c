// Where each UI picture sits in the atlas pages packed at build time (tools/pack-atlas.py):
// images of one page draw in one call whatever their sprite. The index is read once, on first
// use; a picture that is not packed keeps its own texture.
#pragma once

#include "Platform/UI/Rect.h"

#include <cstdint>
#include <string_view>

class SpriteAtlas {
public:
    static constexpr const char* kIndexPath = "Atlas/UI"; // Atlas/UI.txt, written by the packer

    struct Region {
        std::string_view page; // resource path of the page image
        Rect uv;               // the picture's part of the page, 0..1, v up (as sprite uvs are)
    };

    // The packed place of `sprite` ("Image/btn_green"); an empty name asks for the page's white
    // block, which plain-coloured images draw from. Null when the picture is not packed.
    [[nodiscard]] static const Region* Find(std::string_view sprite);
    // Reads the index again on next use (tests, resource reloads).
    static void ClearCache();
    // Changes whenever the index is dropped, so holders of a Find result know to ask again.
    [[nodiscard]] static uint32_t generation();
};
