// The touch events a widget can receive from the EventSystem. A component takes part by also
// deriving from this class and saying which kinds it wants.
#pragma once

#include "Platform/Core/Vector2.h"

struct PointerEventData {
    int fingerId = 0;
    Vector2 position;      // screen pixels
    Vector2 delta;         // since the previous event of this finger
    Vector2 pressPosition; // where the finger went down
    bool dragging = false;
};

class UiPointerHandler {
public:
    virtual ~UiPointerHandler() = default;

    // Press, release, click, enter and exit go to the nearest object (from the touched graphic
    // up) with a handler that wants presses; drags to the nearest handler that wants drags.
    [[nodiscard]] virtual bool WantsPress() const { return false; }
    [[nodiscard]] virtual bool WantsDrag() const { return false; }

    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Release over the same object that was pressed, with no drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};
