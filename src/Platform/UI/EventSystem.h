// Routes touches to widgets. Put it on the UI root, created before the game's objects, so its
// Update runs first in the frame and widgets react before game logic reads the same touches.
// Each finger goes to the top-most graphic that takes touches: later canvases (higher sorting
// order) over earlier ones, later siblings over earlier, skipping graphics with raycastTarget
// off or under a CanvasGroup with blocksRaycasts off. Input keeps the raw touches unchanged.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/UiPointerHandler.h"

#include <array>

class Graphic;

class EventSystem : public Component {
public:
    // Screen pixels a finger must travel before a press becomes a drag (and stops being a click).
    float dragThreshold = 10;

    // True when the screen point is over a graphic that takes touches.
    [[nodiscard]] static bool IsPointerOverUI(Vector2 screen);
    [[nodiscard]] static bool IsPointerOverUI(const Touch& touch) { return IsPointerOverUI(touch.position); }
    // The top-most graphic at a screen point, or null.
    [[nodiscard]] static Graphic* Raycast(Vector2 screen);

    // Routes this frame's touches; Update calls it.
    void Process();
    void Update() override { Process(); }
    void OnDisable() override;

private:
    struct Pointer {
        bool active = false;
        int fingerId = 0;
        Ref<GameObject> press; // object whose handlers got the press
        Ref<GameObject> hover;
        Ref<Component> drag;
        Vector2 pressPosition, lastPosition;
        bool dragging = false;
        bool eligibleForClick = false;
    };
    enum class Kind { Press, Drag };

    static GameObject* FindHandlerObject(GameObject* from, Kind kind);
    static UiPointerHandler* FindDragHandler(GameObject* from, Component*& owner);
    template <class Fn> static void Send(GameObject* target, Fn&& fn);
    void SetHover(Pointer& p, GameObject* target, const PointerEventData& e);
    void Release(Pointer& p, const PointerEventData& e, bool canceled);

    std::array<Pointer, Input::kMaxTouches> _pointers{};
};
