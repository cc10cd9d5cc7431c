// The coin bar "GameBaseUI" (middle layer), shown over the menu and during the run: the coin
// total, following every "UPDATE_COIN", and the coin icon that flying coins head for. Coins paid
// with a flight to the bar are counted up as the icons land, and the bar draws over the middle
// layer's panels (the results' dim overlay) while they fly.
#pragma once

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/Canvas.h"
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
    // A flight to the bar's coin icon started now; its icons land from `firstLand` to `lastLand`
    // seconds (scaled time) from now. A change of the total made this frame or the last one is
    // then counted up over the landings instead of shown at once.
    static void CoinsOnTheWay(float firstLand, float lastLand);
    // What the label shows now (the total, or a step of the count up).
    [[nodiscard]] int shownCoin() const { return _shown; }
    // True while flying coins head for the bar and it draws over the middle layer.
    [[nodiscard]] bool raised() const;

private:
    void SetShown(int coin);
    void CountUp(float delay, float duration);
    void Raise(bool on);

    bool _listening = false;
    int _gold = 0;          // the total the bar follows
    int _shown = 0;         // what the label shows
    int _before = 0;        // what it showed before the last change
    int _changedFrame = -2; // the frame of that change
    int _countFrom = 0;
    bool _counting = false;
    float _countEnd = 0;      // scaled time the count up ends
    Ref<Canvas> _raiseCanvas; // on "Top/Coin": lifts the bar over the layer's panels
};
