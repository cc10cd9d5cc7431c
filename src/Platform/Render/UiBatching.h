// How UI items group into draw calls, shared by the backends so the null renderer's counts
// are the real ones: consecutive items with the same texture, shading and clip share a call.
// Text items draw from the label atlas, so all text with the same clip shares one texture; the
// renderer binds the label texture beside the UI atlas page (there is one page), so text and
// packed pictures share a call too.
#pragma once

#include "Platform/UI/UiDrawList.h"

namespace UiBatching {

[[nodiscard]] inline bool SameClip(const UiDrawItem& a, const UiDrawItem& b) {
    if (a.clipped != b.clipped) return false;
    return !a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.width == b.clip.width &&
                          a.clip.height == b.clip.height);
}

// True when `next` can join the draw call that `previous` is in.
[[nodiscard]] inline bool SameBatch(const UiDrawItem& previous, const UiDrawItem& next) {
    if (previous.material != next.material || !SameClip(previous, next)) return false;
    if (previous.kind != next.kind) return previous.kind == UiDrawKind::Text ? next.atlas : previous.atlas;
    if (next.kind == UiDrawKind::Text) return true;
    return previous.textureId == next.textureId && previous.sprite == next.sprite;
}

// Triangles an item draws: its mesh, or one quad per text run (each run is one atlas image).
[[nodiscard]] inline int Triangles(const UiDrawItem& item) {
    return item.kind == UiDrawKind::Mesh ? static_cast<int>(item.vertexCount / 3)
                                         : static_cast<int>(item.runCount) * 2;
}

} // namespace UiBatching
