// Touch routing: hit tests against the UI pass's graphics, then press, release, click, hover
// and drag events per finger.

#include "Platform/UI/EventSystem.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UiSystem.h"

// Turns each finger's touches into widget callbacks. Process matches a touch to a Pointer slot by
// finger id: Began claims a free slot and records the press object and drag component, Moved
// updates hover and may start a drag, and Ended or Canceled goes to Release, which frees the slot.
// Raycast refreshes the UI system first, then walks its entries backwards because later ones lie
// on top. Press and drag handlers are searched for separately, upwards from the hit object, so a
// list can take the drag while a button inside it takes the press.
Graphic* EventSystem::Raycast(Vector2 screen) {
    UiSystem& ui = Engine::Current().System<UiSystem>();
    ui.Refresh();
    const auto& entries = ui.entries();
    for (size_t i = entries.size(); i-- > 0;) {
        const UiSystem::Entry& e = entries[i];
        if (!e.blocksRaycasts || !e.graphic->raycastTarget) continue;
        // Clip and point are both in screen pixels; a touch on a cut-off part falls through to
        // whatever lies behind.
        if (e.context.clipped && !e.context.clip.Contains(screen)) continue;
        if (e.graphic->HitTest(screen, *e.rect, e.context.camera)) return e.graphic;
    }
    return nullptr;
}

bool EventSystem::IsPointerOverUI(Vector2 screen) {
    return Raycast(screen) != nullptr;
}

// Climbs from `from` through its parents to the first object with an enabled handler that wants
// this kind. Handlers that are disabled or decline don't stop the climb.
GameObject* EventSystem::FindHandlerObject(GameObject* from, Kind kind) {
    auto wants = [kind](const UiPointerHandler* h) {
        return kind == Kind::Press ? h->WantsPress() : h->WantsDrag();
    };
    for (GameObject* g = from; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr) {
        // UI objects keep their handlers listed; the plain ones above are looked through.
        if (RectTransform* rt = RectTransform::Of(g); rt && !rt->uiParts().moreHandlers) {
            const RectTransform::UiParts& parts = rt->uiParts();
            for (int i = 0; i < parts.handlerCount; ++i)
                if (parts.handlerOwners[i]->isActiveAndEnabled() && wants(parts.handlers[i])) return g;
            // The list has already answered for this object, so the slower component scan is
            // skipped.
            continue;
        }
        for (Component* c : g->components())
            if (auto* h = dynamic_cast<UiPointerHandler*>(c); h && c->isActiveAndEnabled() && wants(h))
                return g;
    }
    return nullptr;
}

// Narrows the found object to its first matching component. `owner` is written only on success, so
// the caller must set it to null beforehand, as Process does.
UiPointerHandler* EventSystem::FindDragHandler(GameObject* from, Component*& owner) {
    GameObject* g = FindHandlerObject(from, Kind::Drag);
    if (!g) return nullptr;
    for (Component* c : g->components())
        if (auto* h = dynamic_cast<UiPointerHandler*>(c); h && c->isActiveAndEnabled() && h->WantsDrag()) {
            owner = c;
            return h;
        }
    return nullptr;
}

// Every press handler of the object gets the event (a button and its click sound, say).
template <class Fn> void EventSystem::Send(GameObject* target, Fn&& fn) {
    if (!target) return;
    const auto& comps = target->components();
    // The index and size() are read afresh each round, so a callback that adds a component doesn't
    // break the loop.
    for (size_t i = 0; i < comps.size(); ++i)
        if (auto* h = dynamic_cast<UiPointerHandler*>(comps[i]);
            h && comps[i]->isActiveAndEnabled() && h->WantsPress())
            fn(*h);
}

// Exit reaches the old object before Enter reaches the new one, and an unchanged target sends
// nothing. A null target only leaves the old object, because Send ignores null.
void EventSystem::SetHover(Pointer& p, GameObject* target, const PointerEventData& e) {
    GameObject* old = p.hover.Get();
    if (old == target) return;
    p.hover = target;
    Send(old, [&](UiPointerHandler& h) { h.OnPointerExit(e); });
    Send(target, [&](UiPointerHandler& h) { h.OnPointerEnter(e); });
}

// Handlers see a fixed order: up, click, end of drag, hover exit. A click needs an uncancelled
// release and a press that never became a drag.
void EventSystem::Release(Pointer& p, const PointerEventData& e, bool canceled) {
    GameObject* pressed = p.press.Get();
    Send(pressed, [&](UiPointerHandler& h) { h.OnPointerUp(e); });
    if (!canceled && p.eligibleForClick && pressed) {
        // The finger must still be over the pressed object. Comparing handler objects, not
        // graphics, lets a press begin on a button's label and end on its background.
        Graphic* hit = Raycast(e.position);
        if (hit && FindHandlerObject(hit->gameObject(), Kind::Press) == pressed)
            Send(pressed, [&](UiPointerHandler& h) { h.OnPointerClick(e); });
    }
    if (p.dragging)
        if (Component* c = p.drag.Get())
            if (auto* h = dynamic_cast<UiPointerHandler*>(c)) h->OnEndDrag(e);
    SetHover(p, nullptr, e);
    // Comes last because the steps above still read the slot; the reset also clears `active`,
    // which frees it for another finger.
    p = Pointer{};
}

void EventSystem::Process() {
    for (int i = 0, n = Input::touchCount(); i < n; ++i) {
        Touch t = Input::GetTouch(i);
        Pointer* p = nullptr;
        for (Pointer& q : _pointers)
            if (q.active && q.fingerId == t.fingerId) p = &q;
        PointerEventData e;
        e.fingerId = t.fingerId;
        e.position = t.position;

        if (t.phase == TouchPhase::Began) {
            if (p) Release(*p, e, true); // a lost release: drop the old press quietly
            for (Pointer& q : _pointers)
                if (!q.active) {
                    p = &q;
                    break;
                }
            if (!p) continue;
            p->active = true;
            p->fingerId = t.fingerId;
            p->pressPosition = p->lastPosition = t.position;
            e.pressPosition = t.position;
            Graphic* hit = Raycast(t.position);
            GameObject* from = hit ? hit->gameObject() : nullptr;
            GameObject* target = from ? FindHandlerObject(from, Kind::Press) : nullptr;
            Component* dragOwner = nullptr;
            if (from) FindDragHandler(from, dragOwner);
            p->press = target;
            p->drag = dragOwner;
            p->eligibleForClick = target != nullptr;
            // Hover begins with contact, so Enter is sent just before Down.
            SetHover(*p, target, e);
            Send(target, [&](UiPointerHandler& h) { h.OnPointerDown(e); });
            continue;
        }
        if (!p) continue; // began before routing started, or no free slot
        e.pressPosition = p->pressPosition;
        e.delta = t.position - p->lastPosition;
        e.dragging = p->dragging;
        if (t.phase == TouchPhase::Moved) {
            Graphic* hit = Raycast(t.position);
            // Sliding off the pressed object ends its hover but keeps the press, so sliding back
            // before release can still click if no drag began.
            SetHover(*p, hit ? FindHandlerObject(hit->gameObject(), Kind::Press) : nullptr, e);
            Component* dc = p->drag.Get();
            auto* dh = dc ? dynamic_cast<UiPointerHandler*>(dc) : nullptr;
            // With a threshold of 10, a press at x = 100 moved to 104 does nothing; at 115 it
            // sends OnBeginDrag and, in the same pass, OnDrag with a delta of 11.
            if (!p->dragging && dh && (t.position - p->pressPosition).magnitude() >= dragThreshold) {
                p->dragging = true;
                // Stays off for the rest of the press, even if the finger returns to where it
                // started.
                p->eligibleForClick = false;
                e.dragging = true;
                dh->OnBeginDrag(e);
            }
            if (p->dragging && dh) dh->OnDrag(e);
            p->lastPosition = t.position;
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            Release(*p, e, t.phase == TouchPhase::Canceled);
        }
    }
}

// Fingers still down are released as cancelled at their last known position, so handlers get up,
// drag end and hover exit but no click.
void EventSystem::OnDisable() {
    PointerEventData e;
    for (Pointer& p : _pointers)
        if (p.active) {
            e.fingerId = p.fingerId;
            e.position = p.lastPosition;
            Release(p, e, true);
        }
}
