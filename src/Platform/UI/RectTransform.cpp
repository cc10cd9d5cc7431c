// Anchor layout of one rect transform; the parent's rectangle comes from the parent's own layout.

#include "Platform/UI/RectTransform.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SameBits.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/UiPointerHandler.h"

#include <algorithm>
#include <cmath>

#include <typeinfo>

// Turns anchors, pivot, size and offset into a local rectangle and a Transform position. Sync does
// the work from a given parent rectangle; the queries get that rectangle through ParentRectNow,
// which lays out the parents above first. The Transform's x and y are both output and input: Sync
// compares them with what it last wrote and takes a difference as a new offset. Plain field
// setters store the value and report a change, while SetAnchoredPosition and the methods built on
// it lay out at once. Component lookups are cached by the object's component version.
RectTransform::RectTransform() {
    SkipFrameCallbacks();
}

void RectTransform::NoteChange() const {
    Transform::NoteMove(transform());
}

void RectTransform::Set(Vector2& field, const Vector2& v) {
    if (!SameBits(field, v)) NoteChange();
    field = v;
}

void RectTransform::SetSafeArea(bool on) {
    if (_safeArea != on) NoteChange();
    _safeArea = on;
}

// Forgetting the last write makes the next Sync skip its check for a moved Transform; otherwise an
// old local position could be read back over the stored offset.
void RectTransform::SetStoredAnchoredPosition(const Vector2& p) {
    NoteChange();
    _anchoredPosition = p;
    _hasWritten = false;
}

// Looks at the direct parent only: a plain object in between gives null, and the child is then
// laid out in an empty rectangle.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform()->parent();
    return p ? Of(p->gameObject()) : nullptr;
}

namespace {
// What a lookup found on an object without a RectTransform in its usual place, until the
// object's components change (every add, destroy and removal bumps their version; a reused
// handle slot has a new generation). A lookup there is a dynamic_cast per component.
struct LooseLookup {
    uint32_t index = 0, generation = 0, version = 0; // handle slot 0 is never an object's
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
};
// One entry per handle slot modulo 16, so slots 3 and 19 share an entry and replace each other.
std::array<LooseLookup, 16> s_loose;

// Null results are cached too. The reference is good only until another lookup lands on the same
// entry, so callers read one field at once.
const LooseLookup& LooseOf(const GameObject* go) {
    LooseLookup& l = s_loose[go->handleIndex() % s_loose.size()];
    if (l.index != go->handleIndex() || l.generation != go->handleGeneration() ||
        l.version != go->componentsVersion())
        l = {go->handleIndex(),          go->handleGeneration(),
             go->componentsVersion(),    go->GetComponent<RectTransform>(),
             go->GetComponent<Canvas>(), go->GetComponent<CanvasGroup>()};
    return l;
}
} // namespace

RectTransform* RectTransform::Of(const GameObject* go) {
    // UI objects are made with the RectTransform right after the Transform. Comparing the type
    // records' addresses cannot mistake another type for it, and costs no name comparison when
    // the second component is something else.
    const auto& cs = go->components();
    if (cs.size() > 1) {
        Component* second = cs[1];
        if (&typeid(*second) == &typeid(RectTransform) && second->IsAlive())
            return static_cast<RectTransform*>(second);
    }
    return LooseOf(go).rect;
}

Canvas* RectTransform::CanvasOn(const GameObject* go) {
    RectTransform* rt = Of(go);
    return rt ? rt->uiParts().canvas : LooseOf(go).canvas;
}

CanvasGroup* RectTransform::GroupOn(const GameObject* go) {
    RectTransform* rt = Of(go);
    return rt ? rt->uiParts().group : LooseOf(go).group;
}

const RectTransform::UiParts& RectTransform::uiParts() {
    const GameObject* go = gameObject();
    // The version starts at UINT32_MAX, so the first call normally fills the cache.
    if (_parts.version == go->componentsVersion()) return _parts;
    _parts = UiParts{};
    _parts.version = go->componentsVersion();
    _parts.canvas = go->GetComponent<Canvas>();
    _parts.group = go->GetComponent<CanvasGroup>();
    _parts.scroll = go->GetComponent<ScrollRect>();
    for (Component* c : go->components()) {
        if (!c->IsAlive()) continue;
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (_parts.graphicCount == UiParts::kGraphics)
                _parts.moreGraphics = true;
            else
                _parts.graphics[_parts.graphicCount++] = g;
        }
        // Tested separately from Graphic, since one component can be both.
        if (auto* h = dynamic_cast<UiPointerHandler*>(c)) {
            if (_parts.handlerCount == UiParts::kHandlers) {
                _parts.moreHandlers = true;
            } else {
                _parts.handlerOwners[_parts.handlerCount] = c;
                _parts.handlers[_parts.handlerCount++] = h;
            }
        }
    }
    return _parts;
}

Rect RectTransform::ParentRectNow() {
    RectTransform* p = parentRect();
    return p ? p->rect() : Rect{};
}

// The pivot's place between the two anchors. With a parent from x = -100, 200 wide, anchors 0 and
// 1 and pivot 0.5, lo is -100, hi is 100 and the reference is 0.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
    Vector2 lo{pr.x + _anchorMin.x * pr.width, pr.y + _anchorMin.y * pr.height};
    Vector2 hi{pr.x + _anchorMax.x * pr.width, pr.y + _anchorMax.y * pr.height};
    return {lo.x + (hi.x - lo.x) * _pivot.x, lo.y + (hi.y - lo.y) * _pivot.y};
}

Rect RectTransform::SafePart(const Rect& pr) const {
    ScreenInsets in = Input::safeInsets();
    // The margins are screen pixels; the parent's rectangle is in its own units.
    Vector3 scale{1, 1, 1};
    if (Transform* p = transform()->parent()) scale = p->lossyScale();
    // A zero scale counts as 1 to avoid dividing by zero. At scale 2, a 60 pixel margin takes 30
    // units.
    float sx = scale.x != 0 ? std::fabs(scale.x) : 1, sy = scale.y != 0 ? std::fabs(scale.y) : 1;
    float l = in.left / sx, r = in.right / sx, b = in.bottom / sy, t = in.top / sy;
    return {pr.x + l, pr.y + b, std::max(0.0f, pr.width - l - r), std::max(0.0f, pr.height - b - t)};
}

// The caller supplies an up-to-date parent rectangle. The order matters: a move made through the
// Transform is adopted before the wanted position is computed, or the layout would overwrite it.
void RectTransform::Sync(const Rect& parentRect) {
    const Rect pr = _safeArea ? SafePart(parentRect) : parentRect;
    Vector2 ref = AnchorReference(pr);
    Vector3 local = transform()->localPosition();
    // On the first pass nothing has been written yet, so the stored offset wins over whatever the
    // Transform holds.
    if (_hasWritten && (local.x != _writtenLocal.x || local.y != _writtenLocal.y))
        _anchoredPosition = Vector2{local.x, local.y} - ref; // moved through the Transform
    Vector2 want = ref + _anchoredPosition;
    // Writes only on a difference, and keeps z, which the layout does not own.
    if (want.x != local.x || want.y != local.y) transform()->SetLocalPosition({want.x, want.y, local.z});
    _writtenLocal = want;
    _hasWritten = true;

    // The anchor span plus sizeDelta. Stretched over a 200 wide parent with sizeDelta -20, the
    // width is 180 and, at pivot 0.5, the rectangle starts at x = -90.
    Vector2 size{(_anchorMax.x - _anchorMin.x) * pr.width + _sizeDelta.x,
                 (_anchorMax.y - _anchorMin.y) * pr.height + _sizeDelta.y};
    _rect = Rect{-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::rect() {
    Sync(ParentRectNow());
    return _rect;
}

Vector2 RectTransform::anchoredPosition() {
    Sync(ParentRectNow());
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vector2& p) {
    Rect pr = ParentRectNow();
    Sync(pr); // adopt a pending Transform move first, so it is not read back over `p`
    Set(_anchoredPosition, p);
    Sync(pr);
}

Vector2 RectTransform::offsetMin() {
    Vector2 ap = anchoredPosition();
    return {ap.x - _sizeDelta.x * _pivot.x, ap.y - _sizeDelta.y * _pivot.y};
}

Vector2 RectTransform::offsetMax() {
    Vector2 ap = anchoredPosition();
    return {ap.x + _sizeDelta.x * (1 - _pivot.x), ap.y + _sizeDelta.y * (1 - _pivot.y)};
}

// The size goes first because the position is derived from it. Offsets 10 and -10 give sizeDelta
// -20 and, at pivot 0.5, position 10 - 10 = 0.
void RectTransform::SetOffsets(const Vector2& lo, const Vector2& hi) {
    Set(_sizeDelta, hi - lo);
    SetAnchoredPosition({lo.x + _sizeDelta.x * _pivot.x, lo.y + _sizeDelta.y * _pivot.y});
}

// The position comes last, because setting it lays out with the four fields above it.
void RectTransform::Stretch() {
    Set(_anchorMin, {0, 0});
    Set(_anchorMax, {1, 1});
    Set(_pivot, {0.5f, 0.5f});
    Set(_sizeDelta, {0, 0});
    SetAnchoredPosition({0, 0});
}

// Solves Sync's size formula for sizeDelta: with a 200 wide parent, anchors 0 and 0.5 and size
// 150, it is 150 - 100 = 50. Any axis other than 0 means height.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    Rect pr = ParentRectNow();
    Vector2 d = _sizeDelta;
    if (axis == 0)
        d.x = size - (_anchorMax.x - _anchorMin.x) * pr.width;
    else
        d.y = size - (_anchorMax.y - _anchorMin.y) * pr.height;
    Set(_sizeDelta, d);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) {
    Sync(ParentRectNow());
    GetLaidOutWorldCorners(corners);
}

// Uses the rectangle of the last Sync but the Transform as it is now.
void RectTransform::GetLaidOutWorldCorners(std::array<Vector3, 4>& corners) const {
    const Rect& r = _rect;
    const Transform* t = transform();
    corners[0] = t->TransformPoint({r.x, r.y, 0});
    corners[1] = t->TransformPoint({r.x, r.y + r.height, 0});
    corners[2] = t->TransformPoint({r.x + r.width, r.y + r.height, 0});
    corners[3] = t->TransformPoint({r.x + r.width, r.y, 0});
}
