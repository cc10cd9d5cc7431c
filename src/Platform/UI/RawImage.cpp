// Raw texture quads.

#include "Platform/UI/RawImage.h"

#include "Platform/UI/RectTransform.h"

// Draws one textured quad over the last laid-out rectangle, handing on both the texture path and
// run-time id.
void RawImage::Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) {
    UiDrawItem item = BeginMesh(out, ctx);
    item.sprite = texture;
    item.textureId = textureId;
    EmitQuad(out, item, rt.syncedRect(), uvRect, ctx);
    out.items.push_back(item);
}
