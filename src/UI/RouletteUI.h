// The prize wheel "RouletteUI" (middle layer, pop-up), opened from the menu: coin and item
// prizes from a list kept in the store (won prizes may be struck off), the heaviest prize won
// first, the first spin of a player's life free and every later one for a rewarded video.
// Also the wheel and its slice widget.
#pragma once

#include "Balance/RouletteConfig.h"
#include "Balance/RouletteItemInfo.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Tween/AnimationCurve.h"
#include "Platform/Tween/Tween.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "Player/PrefsBool.h"
#include "Player/PrefsDateTime.h"
#include "Player/PrefsString.h"
#include "UI/PopAnimUIBase.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

template <class T> class TypeBuilder;

// One slice: a filled circle cut to 1/count of the turn, its prize along the bisector.
class FanShapedItem : public Component {
public:
    static constexpr float FadeTime = 0.5f;
    static constexpr float MaxIconWidth = 90;

    FanShapedItem() { SkipFrameCallbacks(); }

    Ref<CanvasGroup> CvsG_Item;
    Ref<Image> Img_Circle;
    Ref<Image> Img_Icon;
    Ref<RectTransform> RTrans_Reward;
    std::vector<Ref<UIText>> Txt_Nums;
    float IconDistance = 200;
    Vector2 TxtPos1, TxtPos2, TxtPos3; // label places for one to three prizes (unused by the wheel)
    std::string _coinSpt_small = "Image/coin_small";
    std::string _coinSpt_big = "Image/coin_big";
    int ChangeCoinIcon = 5000;
    float StartAngle = 0;
    float EndAngle = 0;
    RouletteItemInfo Info;

    // Shows `info` in `color` as slice `index` of `count`, tweened when `needAnim`.
    void Init(const RouletteItemInfo& info, const ::Color& color, int index, int count, bool needAnim);
    // Natural size, shrunk to at most 90 units wide.
    void SetIcon(const std::string& sprite);
    // Fade the slice in / out, at once with `immediately`; the fade-out starts FadeTime later.
    void FadeIn(bool immediately);
    void FadeOut(bool immediately);

    [[nodiscard]] int index() const { return _index; }

    static void Reflect(TypeBuilder<FanShapedItem>& t);

private:
    void FadeTo(float alpha, bool immediately, float delay);

    int _index = 0;
};

// The wheel: the prize list (stored under "Roulette_awardList"), its slices and the spin.
class RouletteContent : public Component {
public:
    RouletteContent() { SkipFrameCallbacks(); }

    Ref<RouletteConfig> _config;
    Ref<FanShapedItem> _fanItem; // the slice template, which is also the first slice
    AnimationCurve _rotateCurve;
    float _rotateDuration = 10;
    std::function<void(const RouletteItemInfo&)> OnSpinComplete;

    // The slices become the template alone; the stored prize list is read (or built).
    void Init();
    // Rechecks the prize list and lays the wheel out.
    void Show();
    // Spins to the heaviest prize; false (nothing happens) when it has no slice.
    bool Play(bool isFree);
    void Close() {}
    // The slice colour at `index`, repeating a short configured list; white without one.
    [[nodiscard]] ::Color GetColor(int index) const;
    // A coin prize always; an item prize only while the item is not owned.
    [[nodiscard]] bool CheckSkinDataCanUse(const RouletteItemInfo& entry) const;
    [[nodiscard]] bool IsSpinning() const { return _spin.IsActive(); }

    [[nodiscard]] const std::vector<RouletteItemInfo>& awardList() const { return _awardList; }
    [[nodiscard]] const std::vector<Ref<FanShapedItem>>& fanItems() const { return _fanItemList; }

    // The index of the heaviest entry (the first of equals), or -1 for an empty list.
    [[nodiscard]] static int ChoosePrize(const std::vector<RouletteItemInfo>& list);
    // A fresh list from the configured prizes: sorted light to heavy, the lightest
    // `awardSkinCount` turned into items drawn from `awardSkins` while any are left, shuffled.
    [[nodiscard]] static std::vector<RouletteItemInfo>
    BuildAwardList(const std::vector<RouletteItemInfo>& items, int awardSkinCount,
                   std::vector<int>& awardSkins);
    // A loaded list brought up to date: items no longer on offer are redrawn, or become coins
    // worth `fallbackCoins` when none is left.
    static void CheckAwardList(std::vector<RouletteItemInfo>& list, std::vector<int>& awardSkins,
                               int fallbackCoins);
    // A uniformly drawn id, taken out of `awardSkins`; empty when none is left.
    [[nodiscard]] static std::optional<int> DrawId(std::vector<int>& awardSkins);
    // The stored form: {"list":[{"Weight":..,"Type":..,"Num":..},...]}.
    [[nodiscard]] static std::string ToJson(const std::vector<RouletteItemInfo>& list);
    // Empty (with the reason in `error`) when the text is not such a list.
    [[nodiscard]] static std::optional<std::vector<RouletteItemInfo>> FromJson(std::string_view text,
                                                                               std::string* error = nullptr);

    static void Reflect(TypeBuilder<RouletteContent>& t);

private:
    void InitAwardList();
    void InitRoulette();
    void Save();
    void OnRotated(int index);
    [[nodiscard]] int ConfiguredFallbackCoins() const;

    std::vector<Ref<FanShapedItem>> _fanItemList;
    std::vector<RouletteItemInfo> _awardList;
    std::unique_ptr<PrefsString> _awardListStr;
    std::vector<int> _awardSkins;
    int _awardIndex = -1;
    float _angle = 0; // the wheel's own z angle, unwrapped
    Tween _spin;
};

class RouletteUIBase : public PopAnimUIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Content;
    Ref<UIButton> Btn_Spin;
    Ref<UIText> Txt_Spin_Price;
    Ref<Image> Img_Spin_Ad;
    Ref<UIButton> Btn_Back;
    Ref<UIText> Txt_Back_Text;
    Ref<UIButton> Btn_Close;
};

class RouletteUI : public RouletteUIBase {
public:
    static constexpr const char* NAME = "RouletteUI";
    static constexpr const char* FreeText = "免费";
    static constexpr const char* AdText = "转一次";

    bool locking = false; // a spin is running
    // Called once when the panel is closed by its buttons, then cleared.
    std::function<void()> OnCloseEvnt;

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    // The spin button reads free or video, and the wheel shows its prizes.
    void UpdateRouletteShow();

    [[nodiscard]] RouletteContent* content() const { return _rouletteContent.Get(); }
    [[nodiscard]] bool isFree() const { return _isFree && _isFree->GetValue(); }

private:
    void OnSpin();
    void OnCloseClick();
    void OnSpinDone(const RouletteItemInfo& entry);

    Ref<RouletteContent> _rouletteContent;
    std::unique_ptr<PrefsBool> _isFree; // "isFirstSpin": cleared when the free spin has paid
    bool _paysFreeSpin = false;         // the running spin is the free one
    std::unique_ptr<PrefsDateTime> _freeRouletteDay;
};

void RegisterRouletteUiTypes();
