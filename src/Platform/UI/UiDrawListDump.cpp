/*
 * Writes one JSON line per draw item, in drawing order, and reports whether the file could be
 * opened and closed. Mesh bounds come from the item's vertex range, while text bounds come
 * straight from its rectangle. Meshes are also searched in groups of six vertices for their
 * largest upright quad, which is written with its uv box only when one is found.
 */
#include "Platform/UI/UiDrawListDump.h"

#include "Platform/Core/Log.h"
#include "Platform/UI/UiDrawList.h"

#include <algorithm>
#include <cstdio>

namespace {
// Starts inside out, so the first point added sets both the minimum and the maximum.
struct Box {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(Vector2 p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
};
} // namespace

bool WriteUiDrawListJson(const UiDrawList& list, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Log::Errorf("[UI] cannot write the draw list to %s", path.c_str());
        return false;
    }
    for (const UiDrawItem& item : list.items) {
        Box bounds;
        Color c;
        // The item's largest quad whose two triangles span an upright rectangle.
        Box quad, quadUv;
        float best = 0;
        if (item.kind == UiDrawKind::Mesh) {
            for (uint32_t i = 0; i < item.vertexCount; ++i)
                bounds.Add(list.vertices[item.firstVertex + i].position);
            if (item.vertexCount > 0) c = list.vertices[item.firstVertex].color;
            // Steps by two triangles at a time; with 14 vertices it tests those from 0 and 6 and
            // ignores the last two.
            for (uint32_t q = 0; q + 6 <= item.vertexCount; q += 6) {
                Box p, u;
                for (uint32_t k = 0; k < 6; ++k) {
                    const UiVertex& v = list.vertices[item.firstVertex + q + k];
                    p.Add(v.position);
                    u.Add(v.uv);
                }
                const float area = (p.x1 - p.x0) * (p.y1 - p.y0);
                // Upright: every corner sits on the box's edges (a turned quad does not).
                bool upright = true;
                for (uint32_t k = 0; k < 6; ++k) {
                    Vector2 v = list.vertices[item.firstVertex + q + k].position;
                    // Exact float comparison works because the box edges are copies of these same
                    // positions. A square turned by 45 degrees fails, as its top corner lies
                    // between x0 and x1.
                    upright = upright && (v.x == p.x0 || v.x == p.x1) && (v.y == p.y0 || v.y == p.y1);
                }
                // Since best starts at 0, zero-area quads never qualify, and the strict comparison
                // keeps the earlier of two equal quads.
                if (upright && area > best) best = area, quad = p, quadUv = u;
            }
        } else {
            bounds = {item.rect.x, item.rect.y, item.rect.x + item.rect.width,
                      item.rect.y + item.rect.height};
        }
        std::fprintf(
            f, "{\"kind\":\"%s\",\"atlas\":%s,\"rect\":[%.1f,%.1f,%.1f,%.1f],\"color\":[%.3f,%.3f,%.3f,%.3f]",
            item.kind == UiDrawKind::Mesh ? "mesh" : "text", item.atlas ? "true" : "false", bounds.x0,
            bounds.y0, bounds.x1, bounds.y1, c.r, c.g, c.b, c.a);
        if (best > 0)
            std::fprintf(f, ",\"quad\":[%.1f,%.1f,%.1f,%.1f],\"uv\":[%.5f,%.5f,%.5f,%.5f]", quad.x0, quad.y0,
                         quad.x1, quad.y1, quadUv.x0, quadUv.y0, quadUv.x1, quadUv.y1);
        std::fprintf(f, ",\"grey\":%s}\n", item.material == UiMaterial::Grey ? "true" : "false");
    }
    // Closing flushes buffered output, so a write failure such as a full disk may only show up
    // here.
    const bool ok = std::fclose(f) == 0;
    if (!ok) Log::Errorf("[UI] cannot write the draw list to %s", path.c_str());
    return ok;
}
