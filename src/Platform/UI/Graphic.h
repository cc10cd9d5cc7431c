// Base of every drawn UI widget: colour, material, whether it takes touches, and how it turns
// itself into draw items. Widgets override Populate; the UI system calls it in drawing order.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Platform/UI/Rect.h"
#include "Platform/UI/SpriteAtlas.h"
#include "Platform/UI/UiDrawList.h"

#include <array>
#include <string_view>

class RectTransform;
class UiCamera;
template <class T> class TypeBuilder;

// What the UI pass knows about a graphic's place this frame.
struct UiDrawContext {
    float alpha = 1;                  // product of the canvas groups above
    const UiCamera* camera = nullptr; // the canvas's camera; null for a screen overlay
    bool clipped = false;
    Rect clip; // screen pixels
};

class Graphic : public Component {
public:
    Graphic();

    Color color = Color::white();
    bool raycastTarget = true;
    UiMaterial material = UiMaterial::Default;

    // Appends this frame's items. `rt` is the graphic's laid-out rect transform.
    virtual void Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx);
    // True when the screen point falls on the graphic (inside its rect, by default). The touch
    // routing asks right after a UI pass: `rt` is as that pass laid it out.
    [[nodiscard]] virtual bool HitTest(Vector2 screen, RectTransform& rt, const UiCamera* camera);

    // Screen position of a point in the graphic's own space.
    [[nodiscard]] Vector2 LocalToScreen(Vector2 local, const UiCamera* camera) const;

    static void Reflect(TypeBuilder<Graphic>& t);

protected:
    // Appends a quad (two triangles) over `local` with uv `uv` and the colour of the graphic.
    void EmitQuad(UiDrawList& out, UiDrawItem& item, const Rect& local, const Rect& uv,
                  const UiDrawContext& ctx) const;
    // An item of `kind` from this graphic, with its material and clip.
    [[nodiscard]] UiDrawItem BeginItem(UiDrawKind kind, const UiDrawContext& ctx) const;
    // A mesh item, its vertices to follow.
    [[nodiscard]] UiDrawItem BeginMesh(const UiDrawList& out, const UiDrawContext& ctx) const;
    // Points the item at the UI atlas page that holds `sprite` (empty: the page's white block)
    // and moves the uvs of its vertices into the picture's part of the page; leaves the item
    // on its own texture when the picture is not packed.
    static void UseAtlas(UiDrawList& out, UiDrawItem& item, std::string_view sprite);
    static void UseAtlas(UiDrawList& out, UiDrawItem& item, const SpriteAtlas::Region* region);
    [[nodiscard]] Color DrawColor(const UiDrawContext& ctx) const {
        return {color.r, color.g, color.b, color.a * ctx.alpha};
    }
};
