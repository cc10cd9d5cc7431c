// The coin bar "GameBaseUI" (middle layer), shown over the menu and during the run: the coin
// total, following every "UPDATE_COIN", and the coin icon that flying coins head for.
#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/UIText.h"
#include "UI/UIBase.h"

class GameBaseUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_icon;
    Ref<UIText> Txt_CoinNum;
};

class GameBaseUI : public GameBaseUIBase {
public:
    static constexpr const char* NAME = "GameBaseUI";
    // The coin icon of the bar, where flying coins land.
    Ref<Transform> TransCoin;
    // The coin icon of the existing bar, or null before the bar has been created.
    [[nodiscard]] static Transform* CoinTarget();

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override { OnClose(); }
    void ShowCoin(int coin);

private:
    bool _listening = false;
};
