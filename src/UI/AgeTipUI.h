// The age tip pop-up "AgeTipUI" (middle layer, pop-up) and the menu's age badge that opens it.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/UIButton.h"
#include "UI/PopAnimUIBase.h"

class AgeTipUIBase : public PopAnimUIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_content;
    Ref<UIButton> Btn_BtnClose;
};

class AgeTipUI : public AgeTipUIBase {
public:
    static constexpr const char* NAME = "AgeTipUI";
    void OnInitialize(Transform* uiRoot) override;
};

// On the age badge of a template: a click opens "AgeTipUI".
class AgeTip : public Component {
public:
    AgeTip() { SkipFrameCallbacks(); }
    void Start() override;
    void OnClick_AgeTip();
};
