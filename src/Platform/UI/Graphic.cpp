// Shared drawing and hit-test helpers of UI graphics.

#include "Platform/UI/Graphic.h"

#include "Platform/Core/Transform.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/SpriteAtlas.h"

// Supplies the steps widgets use to build draw items. BeginMesh notes where the item's vertices
// start, EmitQuad appends to the shared list and raises the count, UseAtlas remaps the uvs of
// those vertices, and the caller pushes the item once it is complete. An item covers one unbroken
// run of vertices, so nothing else may append to the list between BeginMesh and the item's last
// quad.
Graphic::Graphic() {
    SkipFrameCallbacks();
}

Vector2 Graphic::LocalToScreen(Vector2 local, const UiCamera* camera) const {
    Vector3 w = transform()->TransformPoint({local.x, local.y, 0});
    return RectTransformUtility::WorldToScreenPoint(camera, w);
}

UiDrawItem Graphic::BeginItem(UiDrawKind kind, const UiDrawContext& ctx) const {
    UiDrawItem item;
    item.kind = kind;
    item.material = material;
    item.clipped = ctx.clipped;
    item.clip = ctx.clip;
    item.source = this;
    return item;
}

UiDrawItem Graphic::BeginMesh(const UiDrawList& out, const UiDrawContext& ctx) const {
    UiDrawItem item = BeginItem(UiDrawKind::Mesh, ctx);
    item.firstVertex = static_cast<uint32_t>(out.vertices.size());
    return item;
}

void Graphic::EmitQuad(UiDrawList& out, UiDrawItem& item, const Rect& r, const Rect& uv,
                       const UiDrawContext& ctx) const {
    Color c = DrawColor(ctx);
    // Each corner is transformed on its own, so the object's rotation carries through to the
    // screen.
    Vector2 p0 = LocalToScreen({r.x, r.y}, ctx.camera);
    Vector2 p1 = LocalToScreen({r.x, r.y + r.height}, ctx.camera);
    Vector2 p2 = LocalToScreen({r.x + r.width, r.y + r.height}, ctx.camera);
    Vector2 p3 = LocalToScreen({r.x + r.width, r.y}, ctx.camera);
    Vector2 t0{uv.x, uv.y}, t1{uv.x, uv.y + uv.height}, t2{uv.x + uv.width, uv.y + uv.height},
        t3{uv.x + uv.width, uv.y};
    // Vertices are not indexed, so the diagonal's ends p0 and p2 are repeated: the triangles are
    // p0 p1 p2 and p0 p2 p3.
    out.vertices.push_back({p0, t0, c});
    out.vertices.push_back({p1, t1, c});
    out.vertices.push_back({p2, t2, c});
    out.vertices.push_back({p0, t0, c});
    out.vertices.push_back({p2, t2, c});
    out.vertices.push_back({p3, t3, c});
    item.vertexCount += 6;
}

void Graphic::UseAtlas(UiDrawList& out, UiDrawItem& item, std::string_view sprite) {
    UseAtlas(out, item, SpriteAtlas::Find(sprite));
}

void Graphic::UseAtlas(UiDrawList& out, UiDrawItem& item, const SpriteAtlas::Region* region) {
    if (!region) return;
    item.sprite = region->page;
    item.atlas = true;
    const Rect& a = region->uv;
    // Only vertices already counted in the item are remapped, so all quads must be emitted first.
    for (uint32_t i = item.firstVertex, end = item.firstVertex + item.vertexCount; i < end; ++i) {
        Vector2& uv = out.vertices[i].uv;
        // Expects uvs relative to the whole picture and must run once: with a.x = 0.5 and width
        // 0.25, u = 1 becomes 0.75, and a second pass would move it to 0.6875.
        uv = {a.x + uv.x * a.width, a.y + uv.y * a.height};
    }
}

void Graphic::Populate(UiDrawList& out, RectTransform& rt, const UiDrawContext& ctx) {
    UiDrawItem item = BeginMesh(out, ctx);
    EmitQuad(out, item, rt.syncedRect(), Rect{0, 0, 1, 1}, ctx);
    UseAtlas(out, item, {});
    out.items.push_back(item);
}

bool Graphic::HitTest(Vector2 screen, RectTransform& rt, const UiCamera* camera) {
    return RectTransformUtility::LaidOutRectangleContainsScreenPoint(rt, screen, camera);
}
