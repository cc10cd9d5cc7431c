// A texture on a rectangle with a uv window (render textures, scrolling backgrounds). The
// texture is a resource path or a run-time texture id from the renderer.
#pragma once

#include "Platform/UI/Graphic.h"

#include <string>

class RawImage : public Graphic {
public:
    std::string texture;    // resource path; empty draws white unless textureId is set
    uint32_t textureId = 0; // a texture made at run time; wins over `texture`
    Rect uvRect{0, 0, 1, 1};

    void Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) override;
};
