// The rectangle of a UI object, placed in its parent's rectangle by anchors, pivot, size and
// offset. Sits next to the object's Transform, whose local position it keeps in step: game code
// may move a UI object through either (a changed local position is taken as the new offset).
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"
#include "Platform/UI/Rect.h"

#include <array>

template <class T> class TypeBuilder;
class Canvas;
class CanvasGroup;
class Graphic;
class ScrollRect;
class UiPointerHandler;

class RectTransform : public Component {
public:
    RectTransform();

    // Anchors as fractions of the parent rectangle; equal anchors pin a point, different ones stretch.
    [[nodiscard]] Vector2 anchorMin() const { return _anchorMin; }
    [[nodiscard]] Vector2 anchorMax() const { return _anchorMax; }
    [[nodiscard]] Vector2 pivot() const { return _pivot; }
    [[nodiscard]] Vector2 sizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(const Vector2& v) { Set(_anchorMin, v); }
    void SetAnchorMax(const Vector2& v) { Set(_anchorMax, v); }
    void SetPivot(const Vector2& v) { Set(_pivot, v); }
    void SetSizeDelta(const Vector2& v) { Set(_sizeDelta, v); }
    // Safe-area objects lay themselves out in the parent's rectangle less the screen's unsafe
    // margins (Input::safeInsets): a top bar pinned to the top edge moves below a notch, a
    // stretched one shrinks. Backgrounds leave it off and still cover the whole screen.
    [[nodiscard]] bool safeArea() const { return _safeArea; }
    void SetSafeArea(bool on);

    // Offset of the pivot from the anchor reference point (the pivot's place between the anchors).
    [[nodiscard]] Vector2 anchoredPosition();
    void SetAnchoredPosition(const Vector2& p);
    // Edges relative to the anchors: lower-left and upper-right.
    [[nodiscard]] Vector2 offsetMin();
    [[nodiscard]] Vector2 offsetMax();
    void SetOffsets(const Vector2& offsetMin, const Vector2& offsetMax);
    // Anchors (0,0)-(1,1), centred pivot, zero offsets: covers the parent exactly.
    void Stretch();
    // Width and height along an axis, keeping the other; the anchors do not move.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // The rectangle in this object's own space (the pivot at the origin).
    [[nodiscard]] Rect rect();
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(std::array<Vector3, 4>& corners);
    // The same for syncedRect(), without laying anything out first.
    void GetLaidOutWorldCorners(std::array<Vector3, 4>& corners) const;

    // Brings the Transform's local position in line with the layout. Called by the UI frame pass
    // and by the queries above; `parentRect` is the parent's rect() (zero when it has none).
    void Sync(const Rect& parentRect);

    // The rectangle as of the last Sync (the UI pass syncs parents before children).
    [[nodiscard]] const Rect& syncedRect() const { return _rect; }

    // The parent's RectTransform, if any.
    [[nodiscard]] RectTransform* parentRect() const;
    // The object's RectTransform, if any (looked for where objects keep it first).
    [[nodiscard]] static RectTransform* Of(const GameObject* go);
    // The object's canvas and canvas group, with or without a RectTransform: the UI pass asks
    // them of the plain objects above its canvases (the UI root) several times a frame.
    [[nodiscard]] static Canvas* CanvasOn(const GameObject* go);
    [[nodiscard]] static CanvasGroup* GroupOn(const GameObject* go);

    // The object's components the UI pass reads every frame, looked up again only when the
    // object's components change.
    struct UiParts {
        static constexpr int kGraphics = 4;
        uint32_t version = UINT32_MAX;
        Canvas* canvas = nullptr;
        CanvasGroup* group = nullptr;
        ScrollRect* scroll = nullptr;
        Graphic* graphics[kGraphics] = {};
        int graphicCount = 0;
        bool moreGraphics = false; // past kGraphics: the pass walks the components itself
        // Touch handlers in component order, for the touch routing's walk up from a hit.
        static constexpr int kHandlers = 4;
        Component* handlerOwners[kHandlers] = {};
        UiPointerHandler* handlers[kHandlers] = {};
        int handlerCount = 0;
        bool moreHandlers = false; // past kHandlers: the routing looks through the components
    };
    [[nodiscard]] const UiParts& uiParts();

    static void Reflect(TypeBuilder<RectTransform>& t);

private:
    // Template field: taken as is; the next layout pass writes it into the Transform.
    [[nodiscard]] Vector2 StoredAnchoredPosition() const { return _anchoredPosition; }
    void SetStoredAnchoredPosition(const Vector2& p);
    // Every layout field changes through here, so a UI pass that kept its last layout hears of
    // it as a move of this object (Transform::NoteMove).
    void Set(Vector2& field, const Vector2& v);
    void NoteChange() const;

    friend class UiSystem;

    [[nodiscard]] Rect ParentRectNow();
    [[nodiscard]] Rect SafePart(const Rect& parentRect) const;
    [[nodiscard]] Vector2 AnchorReference(const Rect& parentRect) const;

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
    Vector2 _anchoredPosition{};
    // What Sync last wrote into the Transform; a different value there means game code moved it.
    Vector2 _writtenLocal{};
    bool _hasWritten = false;
    bool _safeArea = false;
    Rect _rect;
    uint64_t _layoutId = 0; // the UI pass's layout that last synced it
    UiParts _parts;
};
