// The UI pass: keeps the enabled canvases, lays out their trees in drawing order and lists
// the graphics with their group state for drawing and touch hit tests. Also runs the buttons'
// click cool-downs on the scaled clock. Created on first use by Engine::System<UiSystem>().
#pragma once

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Rect.h"

#include <array>
#include <vector>

class CanvasGroup;
class UIButton;
struct UiDrawList;

class UiSystem : public EngineSystem {
public:
    struct Entry {
        Graphic* graphic;
        RectTransform* rect;
        UiDrawContext context;
        bool blocksRaycasts; // every canvas group above lets touches hit
        bool interactable;   // every canvas group above is interactable
    };

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);

    // Lays out every canvas and refreshes the ordered graphic list, unless nothing the layout
    // reads has changed since the last one: then the last layout stands as it is (touch routing
    // and drawing both ask every frame). Allocates only while the UI grows.
    void Refresh();
    // Forgets the last layout: the next Refresh lays everything out again.
    void Invalidate() { _laidOut = false; }
    // Layouts done so far (a Refresh that found nothing changed does none).
    [[nodiscard]] uint64_t layoutCount() const { return _layouts; }
    // Refreshes that only redid the subtrees of moved objects.
    [[nodiscard]] uint64_t partialLayoutCount() const { return _partialLayouts; }
    // Graphics from the last Refresh, first drawn first.
    [[nodiscard]] const std::vector<Entry>& entries() const { return _entries; }
    void Build(UiDrawList& out);

    // Re-enables `button`'s hit graphic `seconds` from now on the scaled clock, replacing any
    // pending re-enable of that button.
    void ScheduleCooldown(UIButton* button, float seconds);
    void CancelCooldown(const UIButton* button);
    [[nodiscard]] bool HasCooldown(const UIButton* button) const;

    void Animate(float scaledDt, float unscaledDt) override;

private:
    struct Cooldown {
        Ref<UIButton> button;
        const UIButton* key;
        double due;
    };
    void Layout();
    void Walk(Transform* t, const Rect& parentRect, UiDrawContext ctx, bool blocks, bool interactable,
              const Canvas* root);
    // What the last layout read that is not watched through the transforms: plain fields of
    // the canvases and of the groups it applied, the cameras, the screen.
    [[nodiscard]] bool SameAsLastLayout() const;
    // Redoes the layout below moved objects alone; false when only a full pass will do.
    [[nodiscard]] bool RelayoutMoved();
    [[nodiscard]] bool Resync(Transform* t, const Rect& parentRect);
    void NoteGroup(const CanvasGroup* g);
    struct CanvasState {
        const Canvas* canvas;
        int sortingOrder;
        bool overrideSorting;
        Canvas::ScreenMatchMode screenMatchMode;
        float matchWidthOrHeight;
        Vector2 referenceResolution;
        const UiCamera* worldCamera;
    };
    struct GroupState {
        const CanvasGroup* group;
        float alpha;
        bool blocksRaycasts, interactable;
    };
    std::vector<CanvasState> _canvasStates;
    std::vector<GroupState> _groupStates;
    std::vector<const Transform*> _cameras; // the canvases' cameras' transforms
    Vector2 _screen;
    ScreenInsets _insets;
    uint64_t _watchedChanges = 0;
    bool _laidOut = false; // false: the next Refresh lays out whatever the rest says
    uint64_t _layouts = 0, _partialLayouts = 0;
    uint64_t _layoutId = 0; // stamps the rect transforms this pass laid out
    static inline uint64_t s_lastLayoutId = 0;
    std::array<Transform*, Transform::kMovedMax> _redo{};

    std::vector<Canvas*> _canvases;
    struct Root {
        Canvas* canvas;
        Canvas* above; // its parent canvas (overriding canvases), or null
    };
    std::vector<Root> _roots;
    std::vector<Entry> _entries;
    std::vector<Cooldown> _cooldowns;
};
