// The UI pass: keeps the enabled canvases, lays out their trees in drawing order and lists
// the graphics with their group state for drawing and touch hit tests. Also runs the buttons'
// click cool-downs on the scaled clock. Created on first use by Engine::System<UiSystem>().
#pragma once

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Graphic.h"
#include "Platform/UI/Rect.h"

#include <vector>

class Canvas;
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

    // Lays out every canvas and refreshes the ordered graphic list. Cheap enough to run twice a
    // frame (touch routing and drawing); allocates only while the UI grows.
    void Refresh();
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
    void Walk(Transform* t, const Rect& parentRect, UiDrawContext ctx, bool blocks, bool interactable,
              const Canvas* root);

    std::vector<Canvas*> _canvases;
    struct Root {
        Canvas* canvas;
        Canvas* above; // its parent canvas (overriding canvases), or null
    };
    std::vector<Root> _roots;
    std::vector<Entry> _entries;
    std::vector<Cooldown> _cooldowns;
};
