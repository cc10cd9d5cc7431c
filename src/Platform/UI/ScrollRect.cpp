// Dragging and clamping of scroll views.

#include "Platform/UI/ScrollRect.h"

#include "Platform/Core/Transform.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"

#include <algorithm>
#include <array>

// Turns a drag on the screen into a movement of the content and keeps that movement within limits.
// OnDrag converts the pointer's step to viewport units and hands it to ScrollBy, which masks
// disabled axes, moves, clamps and then raises onValueChanged. Clamp measures the content through
// ContentBounds in the viewport's own space and sends its correction through MoveContent, so both
// moves share one unit conversion.
Rect ScrollRect::ContentBounds() const {
    RectTransform* c = content.Get();
    if (!c) return {};
    std::array<Vector3, 4> w;
    c->GetWorldCorners(w);
    // Inverted limits, so the first corner replaces them. All four corners are folded in because
    // two are not enough once the content is rotated.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& p : w) {
        Vector3 l = transform()->InverseTransformPoint(p);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    return Rect::MinMax(lo, hi);
}

void ScrollRect::MoveContent(Vector2 d) {
    RectTransform* c = content.Get();
    if (!c || (d.x == 0 && d.y == 0)) return;
    // Viewport units to the content's parent units (they differ if something in between scales).
    Transform* parent = c->transform()->parent();
    // Converting two points and subtracting cancels the transforms' translation and leaves a pure
    // step. If the parent is scaled by 2 inside the viewport, 10 units become 5.
    Vector3 a = transform()->TransformPoint({0, 0, 0}), b = transform()->TransformPoint({d.x, d.y, 0});
    Vector3 pa = parent ? parent->InverseTransformPoint(a) : a,
            pb = parent ? parent->InverseTransformPoint(b) : b;
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2{pb.x - pa.x, pb.y - pa.y});
}

void ScrollRect::Clamp() {
    RectTransform* c = content.Get();
    auto* rt = GetComponent<RectTransform>();
    if (!c || !rt || movementType != MovementType::Clamped) return;
    Rect view = rt->rect();
    Rect b = ContentBounds();
    Vector2 pivot = c->pivot();
    auto axis = [](float vMin, float vSize, float bMin, float bSize, float p) {
        // View 0..100, content 40 wide starting at 10, pivot 1: 0 + 60 * 1 - 10 = 50, so it ends
        // flush right at 60..100.
        if (bSize <= vSize) return vMin + (vSize - bSize) * p - bMin; // smaller: rest at the pivot side
        // The content is larger than the view here, so at most one edge can show a gap.
        if (bMin > vMin) return vMin - bMin;
        if (bMin + bSize < vMin + vSize) return vMin + vSize - (bMin + bSize);
        return 0.0f;
    };
    Vector2 off{axis(view.x, view.width, b.x, b.width, pivot.x),
                axis(view.y, view.height, b.y, b.height, pivot.y)};
    MoveContent(off);
}

void ScrollRect::ScrollBy(Vector2 delta) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    MoveContent(delta);
    Clamp();
    // Raised after the clamp, so listeners get the final position, even when the limits cancelled
    // the move.
    if (RectTransform* c = content.Get()) onValueChanged.Invoke(c->anchoredPosition());
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    auto* rt = GetComponent<RectTransform>();
    if (!rt || !content) return;
    auto* canvas = GetComponentInParent<Canvas>();
    const UiCamera* cam = canvas ? canvas->drawingCamera() : nullptr;
    Vector2 now, before;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position, cam, now) ||
        !RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, e.position - e.delta, cam, before))
        return;
    ScrollBy(now - before);
}
