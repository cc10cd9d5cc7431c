// A scroll view: dragging moves `content` inside this object's rectangle (the viewport), which
// also clips what is drawn below it. Clamped movement keeps the viewport covered by the content
// (content smaller than the viewport stays put at its pivot side). No inertia: the content
// stops where the finger lifts.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Rect.h"
#include "Platform/UI/UiEvent.h"
#include "Platform/UI/UiPointerHandler.h"

class RectTransform;
template <class T> class TypeBuilder;

class ScrollRect : public Component, public UiPointerHandler {
public:
    enum class MovementType : uint8_t { Unrestricted, Clamped };

    ScrollRect() { SkipFrameCallbacks(); }

    Ref<RectTransform> content;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    UiEvent<Vector2> onValueChanged; // content's anchored position after a move

    // Content bounds in the viewport's space.
    [[nodiscard]] Rect ContentBounds() const;
    // Moves the content by `delta` viewport units (masked by the enabled axes), then clamps.
    void ScrollBy(Vector2 delta);
    // Puts the content back inside the limits (after its size changed, say).
    void Clamp();

    [[nodiscard]] bool WantsDrag() const override { return true; }
    void OnDrag(const PointerEventData& e) override;

private:
    void MoveContent(Vector2 viewportDelta);
};
