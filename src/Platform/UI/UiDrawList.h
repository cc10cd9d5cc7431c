// What the UI looks like this frame, as flat data: screen-space triangles with their sprite,
// texture, colour and clip rect, and text runs for the renderer to lay out with its font.
// Built by pure logic from the enabled canvases; the renderer only reads it. No GL here.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Vector2.h"
#include "Platform/UI/Rect.h"

#include <cstdint>
#include <string_view>
#include <vector>

class Component;

// How the renderer shades an item. Grey draws the sprite desaturated (locked buttons, items).
enum class UiMaterial : uint8_t { Default, Grey };

// Where a label's lines sit inside its rectangle.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// One corner of a triangle, in screen pixels (origin bottom-left, like touches).
struct UiVertex {
    Vector2 position;
    Vector2 uv;  // 0..1 over the sprite or texture
    Color color; // graphic colour x tint, canvas-group alpha already applied
};

// One piece of a label with a single style. Lines are numbered from 0 at the top; the renderer
// places runs of one line side by side and aligns each line as the item's anchor says.
struct UiTextRun {
    std::string_view text;   // UTF-8; empty for an inline sprite
    std::string_view sprite; // inline sprite name (<sprite name="y">), else empty
    float fontSize = 0;      // pixels on screen (canvas scale applied)
    Color color;             // alpha includes canvas-group alpha
    int line = 0;
};

enum class UiDrawKind : uint8_t { Mesh, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Mesh;
    UiMaterial material = UiMaterial::Default;
    bool clipped = false; // clip to `clip` (scroll views); otherwise draw unclipped
    Rect clip;            // screen pixels
    // Mesh: triangle list vertices [firstVertex, firstVertex + vertexCount) of UiDrawList::vertices.
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
    // Mesh: resource path of the sprite ("Image/icon"); empty means plain white. A nonzero
    // textureId names a texture made at run time and wins over the path.
    std::string_view sprite;
    uint32_t textureId = 0;
    // Mesh: the sprite is the UI atlas page (SpriteAtlas). The renderer draws that page and the
    // label texture in one call, so text and packed pictures in turn do not break the batch.
    bool atlas = false;
    // Text: runs [firstRun, firstRun + runCount) of UiDrawList::runs, laid out inside `rect`
    // (screen pixels, the label's bounds) by `alignment`, lines `lineHeight` pixels apart.
    uint32_t firstRun = 0;
    uint32_t runCount = 0;
    Rect rect;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineHeight = 0;
    // Text gradient (vertical two-colour tint over the glyphs); colours replace the runs' rgb.
    bool gradient = false;
    Color gradientTop, gradientBottom;
    const Component* source = nullptr; // the widget that made the item (debugging, tests)
};

// Items in drawing order: first drawn first. The string views point into the widgets and stay
// valid until game logic changes them, that is for the rendering step of the same frame.
struct UiDrawList {
    std::vector<UiDrawItem> items;
    std::vector<UiVertex> vertices;
    std::vector<UiTextRun> runs;

    // Empties the list and keeps its storage, so a steady frame allocates nothing.
    void Clear() {
        items.clear();
        vertices.clear();
        runs.clear();
    }
};

// Fills `out` with every enabled canvas of the running engine: canvases by sorting order (lower
// first; ties in creation order), inside a canvas in hierarchy order (parents before children,
// earlier siblings before later ones). Lays out the rect transforms as it goes.
void BuildUiDrawList(UiDrawList& out);
