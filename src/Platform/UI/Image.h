// A sprite on a rectangle: drawn whole (Simple), as a nine-patch (Sliced: the border strips
// keep their size in reference units, the middle stretches) or cut by fillAmount (Filled:
// horizontal, vertical or a 360-degree sweep). A sprite is a resource path ("Image/t_qian_1"); a missing
// one is logged and the image draws plain white.
#pragma once

#include "Platform/UI/Graphic.h"

#include <string>

// Nine-patch borders in sprite pixels, measured in from each edge.
struct SliceBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SliceBorder&) const = default;
};

class Image : public Graphic {
public:
    enum class Type : uint8_t { Simple, Filled, Sliced };
    enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Sliced: the corners and edges of `border` keep one reference unit per sprite pixel
    // (shrunk evenly when the rect is smaller than two borders); without fillCenter the middle
    // is left out (frames).
    SliceBorder border;
    bool fillCenter = true;

    [[nodiscard]] const std::string& sprite() const { return _sprite; }
    // Sets the sprite path; empty clears it (plain white).
    void SetSprite(const std::string& path);
    [[nodiscard]] bool hasValidSprite() const { return _spriteValid; }
    [[nodiscard]] float fillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount) { _fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    // Sizes the rect to the sprite's pixels (no change without a valid sprite).
    void SetNativeSize();

    void Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) override;

    static void Reflect(TypeBuilder<Image>& t);

private:
    [[nodiscard]] std::string SpriteField() const { return _sprite; }
    void EmitSliced(UiDrawList& out, UiDrawItem& item, const Rect& r, const UiDrawContext& ctx) const;
    void EmitRadial(UiDrawList& out, UiDrawItem& item, const Rect& r, const UiDrawContext& ctx) const;

    // The sprite's place in the atlas, looked up once per sprite (and per atlas reload).
    [[nodiscard]] const SpriteAtlas::Region* AtlasRegion();

    std::string _sprite;
    bool _spriteValid = false;
    const SpriteAtlas::Region* _region = nullptr;
    uint32_t _regionGeneration = 0;
    Vector2 _spriteSize;
    float _fillAmount = 1;
};
