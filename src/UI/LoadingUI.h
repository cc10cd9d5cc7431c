// The loading screen shown around level loads (top layer, no animation, no behaviour).
#pragma once

#include "UI/UIBase.h"

class LoadingUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Transform* uiRoot) override {
        UIBase::OnInitialize(uiRoot);
        Tran_UIRoot = uiRoot;
    }

protected:
    Ref<Transform> Tran_UIRoot;
};

class LoadingUI : public LoadingUIBase {
public:
    static constexpr const char* NAME = "LoadingUI";
};
