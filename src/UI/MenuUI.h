// The main menu "MenuUI" (bottom layer): level number, entries to the shop, roulette, sign-in
// and settings, the start area, and the two upgrade groups that buy fire-rate and damage
// levels with coins or, when coins are short, with a rewarded video. Also the two small menu
// widgets: a pair of buttons that may swap places, and the "more games" entry.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "Player/EUpgradeGroupType.h"
#include "UI/LevelProgress.h"
#include "UI/UIBase.h"

#include <string>
#include <vector>

template <class T> class TypeBuilder;

// One upgrade group of the menu template; its widgets and GroupType are set in the template.
class UpgradeGroup : public Component {
public:
    enum class EUpgradeType { None = 0, Coin = 1, AD = 2 };

    static constexpr float FireRateBaseCost = 70;
    static constexpr float FireRateCostGrowth = 1.35f;
    static constexpr int FireRateMaxCost = 500000;
    static constexpr int DamageCostStep = 30;
    static constexpr const char* LevelFormat = "等级\n{0}";

    UpgradeGroup() { SkipFrameCallbacks(); }

    Ref<UIButton> Btn_Upgrade;
    Ref<CanvasGroup> Cvgp_Gray;
    Ref<UIText> Txt_Lv;
    Ref<UIText> Txt_GrayLv;
    Ref<UIText> Txt_Cost;
    Ref<GameObject> AdObj;
    Ref<GameObject> CostObj;
    EUpgradeGroupType GroupType = EUpgradeGroupType::FireRate;
    int curChooseMultip = 1;

    // Once, when the menu is created: no click cool-down, the click buys.
    void Init();
    // Menu shown: reads the level, refreshes, listens to the level and coin messages.
    void Show();
    // Menu closed: stops listening.
    void Close();
    // Shows level `lv` and refreshes price and button state.
    void SetLv(int lv);
    // Refreshes the button state on every coin change (the total itself is not read).
    void OnCoinChange(int coin);
    // The coin total pays `multip` times the current price.
    [[nodiscard]] bool CheckEnough(int multip) const;
    // Buys the next level: for a video when the group offers one, else for coins (too few: the
    // "资金不足" hint); nothing at the top level.
    void ClickUpgrade();
    void OnDestroy() override { Close(); }

    // Price of the next level for a group at level `lv`.
    [[nodiscard]] static int CostOf(EUpgradeGroupType type, int lv);
    // The group's top level (Const::MAXLEVEL_DAMAGE or MAXLEVEL_FIRERATE).
    [[nodiscard]] static int MaxLevelOf(EUpgradeGroupType type);

    [[nodiscard]] int lv() const { return _lv; }
    [[nodiscard]] int cost() const { return _cost; }
    [[nodiscard]] bool coinEnough() const { return _coinEnough; }
    [[nodiscard]] bool hasNextLevel() const { return hasNext; }
    [[nodiscard]] EUpgradeType thisUpgradeType() const { return _thisUpgradeType; }
    [[nodiscard]] EUpgradeType lastUpgradeType() const { return _lastUpgradeType; }

    static void Reflect(TypeBuilder<UpgradeGroup>& t);

private:
    void Refresh();
    void SetAdObj();
    void AdCallBack();
    void UpgradeLv();

    std::string _msgID;
    int _lv = 1;
    int _cost = 0;
    bool _coinEnough = false;
    EUpgradeType _thisUpgradeType = EUpgradeType::None;
    EUpgradeType _lastUpgradeType = EUpgradeType::None;
    bool hasNext = true;
    bool _listening = false;
    bool _initialized = false;
};

// Two buttons that trade places half of the times they become visible, so players do not
// learn one spot by heart.
class Random2BtnPos : public Component {
public:
    Random2BtnPos() { SkipFrameCallbacks(); }

    std::vector<Ref<Transform>> Btns;

    void Awake() override;
    void OnEnable() override;

private:
    std::vector<Vector3> _positions;
};

// The "more games" entry: only the "oppo" channel offers it.
class MoreGameBtn : public Component {
public:
    MoreGameBtn() { SkipFrameCallbacks(); }
    void Start() override;

private:
    void OnClick();
};

class MenuUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Bottom; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Level;
    Ref<UIText> Txt_TextCurLevel;
    Ref<UIText> Txt_TextNextLevel;
    Ref<UIText> Txt_TextLevel;
    Ref<UIButton> Btn_Setting;
    Ref<UIButton> Btn_Shop;
    Ref<UIButton> Btn_Roulette;
    Ref<GameObject> Gobj_FireRate;
    Ref<GameObject> Gobj_Damage;
    Ref<UIButton> Btn_Sign;
    Ref<UIButton> Btn_Pellu;
    Ref<GameObject> Gobj_Pellu_RedPointPellu;
};

class MenuUI : public MenuUIBase {
public:
    static constexpr const char* NAME = "MenuUI";

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;
    // The level bar shows the current level.
    void ShowLevel();

    [[nodiscard]] UpgradeGroup* fireRateGroup() const { return _fireRateGroup.Get(); }
    [[nodiscard]] UpgradeGroup* damageGroup() const { return _damageGroup.Get(); }

private:
    void RefreshFollow();
    void OnClickStart();

    Ref<UpgradeGroup> _fireRateGroup;
    Ref<UpgradeGroup> _damageGroup;
    Ref<UIButton> Btn_ClickStart;
    Ref<LevelProgress> lvPro;
    bool _listening = false;
};

void RegisterMenuTypes();
