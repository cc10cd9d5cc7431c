// Fades and gates a subtree: alpha multiplies every graphic below, interactable=false makes
// buttons and toggles below ignore touches, blocksRaycasts=false lets touches pass through.
#pragma once

#include "Platform/Core/Component.h"

class CanvasGroup : public Component {
public:
    CanvasGroup() { SkipFrameCallbacks(); }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // False when an active group on `t` or one of its parents has interactable off.
    [[nodiscard]] static bool AllowsInteraction(Transform* t);
};
