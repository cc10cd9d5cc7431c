// The skin prize screen "RewardUI" (middle layer): shows a skin just won by the sign-in or the
// roulette and lets the player wear it at once. Callers store the skin's shop id first.
#pragma once

#include "Config/ShopData.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/UIBase.h"

#include <cstdint>

class RewardUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Skin;
    Ref<Image> Img_SkinIcon;
    Ref<UIButton> Btn_BtnClose;
    Ref<UIText> Txt_BtnClose_Text;
    Ref<UIButton> Btn_BtnUse;
    Ref<UIText> Txt_BtnUse_Text;
};

class RewardUI : public RewardUIBase {
public:
    static constexpr const char* NAME = "RewardUI";
    // The skin to show; 0 = none. Reset when the screen closes.
    uint32_t SkinID = 0;

    float MaxHight = 530;
    float MaxWidth = 530;
    const Config::ShopData* shopData = nullptr;

    // Callers pass the skin as the show argument (ShowGameUI(NAME, {skin})).
    void SetReward(uint32_t skinid) { SkinID = skinid; }

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

private:
    void OnUse();
};
