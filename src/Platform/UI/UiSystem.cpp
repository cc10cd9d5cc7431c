// Layout and ordering of the UI trees, the draw-list build and the button cool-downs.

#include "Platform/UI/UiSystem.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/SameBits.h"
#include "Platform/Core/SmallSort.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Gradient.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/ScrollRect.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UiCamera.h"
#include "Platform/UI/UiDrawList.h"

#include <algorithm>
#include <array>

namespace {
// Marks `t` and everything above it: world positions and the parent canvas come from there.
void WatchUp(Transform* t) {
    for (; t; t = t->parent())
        t->Watch();
}
} // namespace

void UiSystem::AddCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) _canvases.push_back(canvas);
    _laidOut = false;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
    _laidOut = false;
}

bool UiSystem::SameAsLastLayout() const {
    if (!_laidOut || _watchedChanges != Transform::watchedChanges()) return false;
    if (!SameBits(_screen, Input::screenSize()) || !SameBits(_insets, Input::safeInsets())) return false;
    // Every object and component the states point at is alive: destroying one, or anything
    // above it, bumps the watched count or drops the canvas from the list.
    for (size_t i = 0; i < _canvasStates.size(); ++i) {
        const CanvasState& st = _canvasStates[i];
        const Canvas* c = st.canvas;
        if (st.sortingOrder != c->sortingOrder || st.overrideSorting != c->overrideSorting ||
            st.screenMatchMode != c->screenMatchMode ||
            !SameBits(st.matchWidthOrHeight, c->matchWidthOrHeight) ||
            !SameBits(st.referenceResolution, c->referenceResolution) ||
            st.worldCamera != c->worldCamera.Get())
            return false;
    }
    for (const GroupState& st : _groupStates)
        if (!SameBits(st.alpha, st.group->alpha) || st.blocksRaycasts != st.group->blocksRaycasts ||
            st.interactable != st.group->interactable)
            return false;
    return true;
}

bool UiSystem::RelayoutMoved() {
    // Only the moved subtrees' rectangles can differ from a full pass: the tree, its graphics,
    // groups and canvases are as they were. Each moved object whose parent the last pass laid
    // out is redone from that parent's rectangle, parents before children as the full pass
    // goes; anything else (a canvas, the objects above one, a camera) takes the full pass.
    if (Transform::movedOverflow()) return false;
    // A moved camera, or anything above one, moves every canvas it draws.
    for (const Transform* cam : _cameras)
        for (const Transform* p = cam; p; p = p->parent())
            if (p->movedListed()) return false;
    int count = 0;
    for (int i = 0, n = Transform::movedCount(); i < n; ++i) {
        Transform* t = Transform::moved(i);
        if (!t->gameObject()->activeInHierarchy()) continue; // read again when shown
        bool under = false;                                  // redone with a moved parent
        for (Transform* p = t->parent(); p && !under; p = p->parent())
            under = p->movedListed();
        if (under) continue;
        RectTransform* rt = RectTransform::Of(t->gameObject());
        RectTransform* prt = t->parent() ? RectTransform::Of(t->parent()->gameObject()) : nullptr;
        if (!rt || !prt || rt->_layoutId != _layoutId || prt->_layoutId != _layoutId || rt->uiParts().canvas)
            return false;
        _redo[static_cast<size_t>(count++)] = t;
    }
    for (int i = 0; i < count; ++i) {
        Transform* t = _redo[static_cast<size_t>(i)];
        if (!Resync(t, RectTransform::Of(t->parent()->gameObject())->syncedRect())) return false;
    }
    return true;
}

bool UiSystem::Resync(Transform* t, const Rect& parentRect) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return true;
    RectTransform* rt = RectTransform::Of(go);
    RectTransform::UiParts loose;
    if (!rt) loose.canvas = RectTransform::CanvasOn(go);
    const RectTransform::UiParts& parts = rt ? rt->uiParts() : loose;
    // A canvas drawn in its own slot lays out from its parent's rectangle in its own turn,
    // and a scroll view's clip follows its corners: both take the full pass.
    if (Canvas* c = parts.canvas; c && c->isActiveAndEnabled() && c->overrideSorting) return false;
    if (ScrollRect* sr = parts.scroll; sr && sr->isActiveAndEnabled() && rt) return false;
    Rect own = parentRect;
    if (rt) {
        rt->Sync(parentRect);
        rt->_layoutId = _layoutId;
        own = rt->syncedRect();
    }
    for (int i = 0, n = t->childCount(); i < n; ++i)
        if (!Resync(t->GetChild(i), own)) return false;
    return true;
}

void UiSystem::NoteGroup(const CanvasGroup* g) {
    _groupStates.push_back({g, g->alpha, g->blocksRaycasts, g->interactable});
}

void UiSystem::Refresh() {
    if (SameAsLastLayout()) {
        if (Transform::movedCount() == 0 && !Transform::movedOverflow()) return;
        bool done = RelayoutMoved();
        Transform::ClearMoved(); // what the redo wrote is part of the layout
        if (done) {
            ++_partialLayouts;
            return;
        }
    }
    _layoutId = ++s_lastLayoutId;
    Layout();
    Transform::ClearMoved();
    // Taken after the layout: its own writes to the transforms are part of the state it left.
    _watchedChanges = Transform::watchedChanges();
    _screen = Input::screenSize();
    _insets = Input::safeInsets();
    _canvasStates.clear();
    for (const Canvas* c : _canvases)
        _canvasStates.push_back({c, c->sortingOrder, c->overrideSorting, c->screenMatchMode,
                                 c->matchWidthOrHeight, c->referenceResolution, c->worldCamera.Get()});
    _laidOut = true;
    ++_layouts;
}

void UiSystem::Layout() {
    // Each canvas's parent canvas is looked up once here: it decides whether the canvas starts
    // a slot, which camera draws it and whether it covers the screen.
    _roots.clear();
    _groupStates.clear();
    _cameras.clear();
    for (Canvas* c : _canvases) {
        WatchUp(c->transform());
        if (UiCamera* cam = c->worldCamera.Get()) {
            WatchUp(cam->transform());
            if (std::find(_cameras.begin(), _cameras.end(), cam->transform()) == _cameras.end())
                _cameras.push_back(cam->transform());
        }
    }
    for (Canvas* c : _canvases)
        if (c->isActiveAndEnabled())
            if (Canvas* above = c->parentCanvas(); c->overrideSorting || !above) _roots.push_back({c, above});
    StableSortSmall(_roots.begin(), _roots.end(), [](const Root& a, const Root& b) {
        return a.canvas->sortingOrder != b.canvas->sortingOrder
                   ? a.canvas->sortingOrder < b.canvas->sortingOrder
                   : a.canvas->creationIndex() < b.canvas->creationIndex();
    });
    // Screen fitting first: a nested overriding canvas drawn before its parent's canvas lays
    // itself out in that canvas's rectangle, which must already fit this screen. Nothing a
    // walk writes feeds a top-level canvas's fitting (no enabled canvas lies above it).
    for (const Root& r : _roots)
        if (!r.above) r.canvas->UpdateRootLayout();

    _entries.clear();
    for (const Root& r : _roots) {
        Canvas* c = r.canvas;
        UiDrawContext ctx;
        ctx.camera = r.above ? r.above->drawingCamera() : c->worldCamera.Get();
        bool blocks = true, interactable = true;
        // Groups above a nested overriding canvas still apply to it.
        for (Transform* p = c->transform()->parent(); p; p = p->parent())
            if (auto* g = RectTransform::GroupOn(p->gameObject()); g && g->isActiveAndEnabled()) {
                NoteGroup(g);
                ctx.alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                interactable = interactable && g->interactable;
            }
        // A top-level canvas covers the screen; a nested overriding one keeps its own layout.
        Rect parentRect;
        if (auto* rt = RectTransform::Of(c->gameObject()))
            if (RectTransform* pr = rt->parentRect()) parentRect = pr->rect();
        Walk(c->transform(), parentRect, ctx, blocks, interactable, c);
    }
}

void UiSystem::Walk(Transform* t, const Rect& parentRect, UiDrawContext ctx, bool blocks, bool interactable,
                    const Canvas* root) {
    t->Watch();
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = RectTransform::Of(go);
    // Without a rectangle an object draws nothing, but a canvas or group on it still counts.
    RectTransform::UiParts loose;
    if (!rt) {
        loose.canvas = RectTransform::CanvasOn(go);
        loose.group = RectTransform::GroupOn(go);
    }
    const RectTransform::UiParts& parts = rt ? rt->uiParts() : loose;
    if (Canvas* c = parts.canvas; c && c != root && c->isActiveAndEnabled() && c->overrideSorting)
        return; // drawn in its own slot
    Rect own = parentRect;
    if (rt) {
        rt->Sync(parentRect);
        rt->_layoutId = _layoutId;
        own = rt->syncedRect();
    }
    if (CanvasGroup* g = parts.group; g && g->isActiveAndEnabled()) {
        NoteGroup(g);
        ctx.alpha *= g->alpha;
        blocks = blocks && g->blocksRaycasts;
        interactable = interactable && g->interactable;
    }
    if (rt && !parts.moreGraphics) {
        for (int i = 0; i < parts.graphicCount; ++i)
            if (Graphic* gr = parts.graphics[i]; gr->isActiveAndEnabled())
                _entries.push_back({gr, rt, ctx, blocks, interactable});
    } else if (rt) {
        for (Component* comp : go->components())
            if (auto* gr = dynamic_cast<Graphic*>(comp); gr && gr->isActiveAndEnabled())
                _entries.push_back({gr, rt, ctx, blocks, interactable});
    }
    // A scroll view clips what lies below it to its own rectangle.
    if (ScrollRect* sr = parts.scroll; sr && sr->isActiveAndEnabled() && rt) {
        std::array<Vector3, 4> w;
        rt->GetWorldCorners(w);
        Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
        for (const Vector3& p : w) {
            Vector2 s = RectTransformUtility::WorldToScreenPoint(ctx.camera, p);
            lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
            hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
        }
        Rect r = Rect::MinMax(lo, hi);
        ctx.clip = ctx.clipped ? ctx.clip.Intersect(r) : r;
        ctx.clipped = true;
    }
    for (int i = 0, n = t->childCount(); i < n; ++i)
        Walk(t->GetChild(i), own, ctx, blocks, interactable, root);
}

void UiSystem::Build(UiDrawList& out) {
    out.Clear();
    Refresh();
    for (const Entry& e : _entries) {
        size_t firstItem = out.items.size();
        e.graphic->Populate(out, *e.rect, e.context);
        if (auto* grad = e.graphic->GetComponent<Gradient>(); grad && grad->isActiveAndEnabled())
            for (size_t i = firstItem; i < out.items.size(); ++i)
                grad->Apply(out, out.items[i], e.context.alpha * e.graphic->color.a);
    }
}

void BuildUiDrawList(UiDrawList& out) {
    Engine::Current().System<UiSystem>().Build(out);
}

void UiSystem::ScheduleCooldown(UIButton* button, float seconds) {
    CancelCooldown(button);
    _cooldowns.push_back({Ref<UIButton>(button), button, Time::time + seconds});
}

void UiSystem::CancelCooldown(const UIButton* button) {
    std::erase_if(_cooldowns, [button](const Cooldown& c) { return c.key == button; });
}

bool UiSystem::HasCooldown(const UIButton* button) const {
    return std::any_of(_cooldowns.begin(), _cooldowns.end(),
                       [button](const Cooldown& c) { return c.key == button; });
}

void UiSystem::Animate(float, float) {
    // Runs whatever the button's object is doing: a button clicked just before its panel
    // closes must still come back when the panel shows again.
    for (size_t i = 0; i < _cooldowns.size();) {
        UIButton* b = _cooldowns[i].button.Get();
        if (!b) {
            _cooldowns.erase(_cooldowns.begin() + static_cast<long>(i));
            continue;
        }
        if (Time::time + 1e-6 >= _cooldowns[i].due) {
            _cooldowns.erase(_cooldowns.begin() + static_cast<long>(i));
            b->EndCooldown();
            continue;
        }
        ++i;
    }
}
