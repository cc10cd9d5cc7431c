// A root of UI drawing: sizes its rect transform to the screen in reference units and scales it
// to pixels. Canvases draw by sortingOrder (bottom, middle, top layers get 0, 1, 2); a nested
// canvas draws with its parent unless it overrides the sorting.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector2.h"

#include <cstdint>

class UiCamera;
template <class T> class TypeBuilder;

class Canvas : public Component {
public:
    // MatchWidthOrHeight blends the two axes by matchWidthOrHeight; Expand scales so that the
    // whole reference rectangle fits the screen, so a layout made for it never runs off a
    // wider (tablet) or taller (phone) screen: the extra room goes to one axis.
    enum class ScreenMatchMode : uint8_t { MatchWidthOrHeight, Expand };

    Canvas();

    int sortingOrder = 0;
    bool overrideSorting = false; // nested canvases only: draw at sortingOrder, not with the parent
    // Layout size of the screen. Portrait phones differ mostly in height, so the width is matched
    // by default (matchWidthOrHeight 0): 1080 reference units always span the screen width and
    // taller screens get more height. 1 matches the height; values between blend the two
    // logarithmically.
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // The camera that draws this canvas; empty draws it as a screen overlay.
    Ref<UiCamera> worldCamera;

    // Pixels per reference unit for a screen of `screen` pixels.
    [[nodiscard]] float ScaleFactorFor(Vector2 screen) const;
    [[nodiscard]] float scaleFactor() const;
    // True for a canvas that starts its own drawing slot (no canvas above it, or overriding).
    [[nodiscard]] bool isRootCanvas() const { return overrideSorting || !parentCanvas(); }
    // The nearest enabled canvas above this one, if any.
    [[nodiscard]] Canvas* parentCanvas() const;
    // The camera that draws this canvas: the top-most canvas's worldCamera (null: overlay).
    [[nodiscard]] UiCamera* drawingCamera() const;
    // Places a root canvas over the screen: size in reference units, scale, position.
    void UpdateRootLayout();
    [[nodiscard]] int creationIndex() const { return _creationIndex; }

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(TypeBuilder<Canvas>& t);

private:
    int _creationIndex;
};
