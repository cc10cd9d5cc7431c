// The start reward "StartGameAwardUI" (middle layer, pop-up): before a run, a rewarded video
// multiplies every soldier's number by a drawn reward; closing starts the run without it.
#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/PopAnimUIBase.h"

class StartGameAwardUIBase : public PopAnimUIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_AddYearObj;
    Ref<UIText> Txt_AddYearCount;
    Ref<GameObject> Gobj_TrySkinObj;
    Ref<Image> Img_SkinIcon;
    Ref<UIButton> Btn_AdGet;
    Ref<UIButton> Btn_Close;
};

class StartGameAwardUI : public StartGameAwardUIBase {
public:
    static constexpr const char* NAME = "StartGameAwardUI";

    int addValue = 0; // the drawn reward multiple

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;

private:
    void OnAdGet();
    void OnAdWatched();
    void OnCloseClick();

    bool _leaving = false; // the run has been started from this showing
};
