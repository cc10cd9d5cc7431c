// Binding of a top-layer panel with no widgets of its own (the loading screens): it keeps
// only the view root, and the panel has no animation and no behaviour.
#pragma once

#include "UI/UIBase.h"

class TopOverlayUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Transform* uiRoot) override {
        UIBase::OnInitialize(uiRoot);
        Tran_UIRoot = uiRoot;
    }

protected:
    Ref<Transform> Tran_UIRoot;
};
