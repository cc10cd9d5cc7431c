// The interaction gate that buttons and toggles ask before they take a touch.
#include "Platform/UI/CanvasGroup.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

bool CanvasGroup::AllowsInteraction(Transform* t) {
    for (; t; t = t->parent())
        if (auto* g = t->gameObject()->GetComponent<CanvasGroup>();
            g && g->isActiveAndEnabled() && !g->interactable)
            return false;
    return true;
}
