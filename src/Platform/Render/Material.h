// Material assets: colour, texture, texture offset and scale, transparency, grey/unlit
// shading. Loaded from JSON at "Materials/<name>" once and shared by every renderer using it.
// Per-renderer changes go into a MaterialPropertyBlock, never into the shared material.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Vector2.h"

#include <cstdint>
#include <string>
#include <string_view>

class Material {
public:
    static constexpr bool kRecordType = true;

    Color color = Color::white();
    std::string texture; // resource path under "Image/" or "Textures/"; empty: plain colour
    Vector2 textureOffset{0, 0};
    Vector2 textureScale{1, 1};
    bool transparent = false;
    bool grey = false;  // desaturated (locked or unavailable things)
    bool unlit = false; // colour as it stands, no light or shade

    [[nodiscard]] const std::string& path() const { return _path; }
    // Distinct per loaded material; the batching key uses it. 0 is the default material.
    [[nodiscard]] uint32_t id() const { return _id; }

    // The shared material at `path` ("Materials/Zombie"), loaded on first use. A missing or
    // damaged file is logged once and answered with the default material, so a renderer
    // still draws something.
    [[nodiscard]] static Material* Load(std::string_view path);
    // Plain white, lit, opaque.
    [[nodiscard]] static Material* Default();
    // Forgets every loaded material (tests; a renderer holding one must reload it).
    static void ClearCache();
    // Bumped by ClearCache so renderers know their cached pointer is stale.
    [[nodiscard]] static uint32_t cacheGeneration();

private:
    std::string _path;
    uint32_t _id = 0;
};
