// The level gift "GiftOpenUI" (middle layer, pop-up), opened by the results screen when its
// gift bar is full: shows the next shop item unlocked by level and hands it over for a
// rewarded video.
#pragma once

#include "Config/ShopData.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/PopAnimUIBase.h"

class GiftOpenUIBase : public PopAnimUIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<Image> Img_GiftIcon;
    Ref<UIButton> Btn_BtnBuy;
    Ref<UIButton> Btn_BtnClose;
    Ref<UIText> Txt_BtnClose_Text;
};

class GiftOpenUI : public GiftOpenUIBase {
public:
    static constexpr const char* NAME = "GiftOpenUI";

    const Config::ShopData* curSkin = nullptr;

    void OnInitialize(Transform* uiRoot) override;
    // The first argument is the offered shop record; without one the panel closes at once.
    void OnShow(const UIParams& paras) override;

private:
    void OnBuy();
    // Closes and lets the results screen check its gift again.
    void Leave();
};
