// The blocking overlay shown while a rewarded video is requested (top layer, no animation).
#pragma once

#include "UI/UIBase.h"

class LoadingAdUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Transform* uiRoot) override {
        UIBase::OnInitialize(uiRoot);
        Tran_UIRoot = uiRoot;
    }

protected:
    Ref<Transform> Tran_UIRoot;
};

class LoadingAdUI : public LoadingAdUIBase {
public:
    static constexpr const char* NAME = "LoadingAdUI";
};
