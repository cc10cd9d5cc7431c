// Vertex recolouring by height.

#include "Platform/UI/Gradient.h"

#include <algorithm>

// Stores both colours on a text item, or overwrites each mesh vertex's colour by its height,
// multiplying in `alpha` because the previous colour is lost.
void Gradient::Apply(UiDrawList& list, UiDrawItem& item, float alpha) const {
    if (item.kind == UiDrawKind::Text) {
        item.gradient = true;
        item.gradientTop = topColor;
        item.gradientBottom = bottomColor;
        return;
    }
    if (item.vertexCount == 0) return;
    UiVertex* v = list.vertices.data() + item.firstVertex;
    float lo = v[0].position.y, hi = lo;
    for (uint32_t i = 1; i < item.vertexCount; ++i) {
        lo = std::min(lo, v[i].position.y);
        hi = std::max(hi, v[i].position.y);
    }
    float h = hi - lo;
    for (uint32_t i = 0; i < item.vertexCount; ++i) {
        // Between 10 and 40, y = 25 blends halfway; zero height takes topColor.
        Color c = Color::Lerp(bottomColor, topColor, h > 0 ? (v[i].position.y - lo) / h : 1);
        c.a *= alpha;
        v[i].color = c;
    }
}
