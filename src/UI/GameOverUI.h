// The results screen "GameOverUI" (middle layer): the result page, then the reward page that
// pays the level's coins, or more for a video with the multiplier under a swinging needle,
// shows the progress toward the next shop item unlocked by level, and moves on to the next
// level or a restart once the coins have flown. Also the needle widget itself.
#pragma once

#include "Config/ShopData.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Tween/Tween.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/UIBase.h"

#include <functional>
#include <string>
#include <vector>

template <class T> class TypeBuilder;

// One segment under the needle: angles in degrees (x the upper, y the lower bound) and the
// multiplier it pays.
struct LotteryItem {
    static constexpr bool kRecordType = true;
    Vector2 ValueRange;
    float MultiCount = 1;
};

// The multiplier needle: swings back and forth over its segments and reports the multiplier
// of the segment it enters.
class LotteryRotate : public Component {
public:
    static constexpr float Window = 32; // angles are read within ±32 degrees of upright

    Ref<Transform> _handle;
    std::vector<LotteryItem> _lotteryItems;
    float _swingAngle = 30;   // the swing runs from +angle to -angle and back
    float _swingDuration = 1; // seconds per half swing
    std::function<void(float)> OnMultiChange;

    // Visible, swing from its start, first segment, tracking.
    void Restart();
    // Stops tracking and the swing (when tracking).
    void Pause();
    // Pause() and hide.
    void Close();
    // Points at segment `index` and reports its multiplier to OnMultiChange; an index out of
    // range does nothing.
    void SetItem(int index);
    void Update() override;

    [[nodiscard]] int curIndex() const { return _curIndex; }
    [[nodiscard]] bool isPlaying() const { return _isPlaying; }
    // The needle's angle brought into the window around upright.
    [[nodiscard]] static float WindowAngle(float degrees);
    // Index after one tracking step from `index` at angle `z`.
    [[nodiscard]] static int StepIndex(const std::vector<LotteryItem>& items, int index, float z);

    static void Reflect(TypeBuilder<LotteryRotate>& t);

private:
    Tween _tweenAnim;
    int _curIndex = 0;
    float _handleZ = 0;
    LotteryItem _curItem;
    bool _isPlaying = false;
};

class GameOverUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_Win;
    Ref<GameObject> Gobj_Fail;
    Ref<GameObject> Gobj_Upgrade;
    Ref<UIButton> Btn_BtnNext;
    Ref<UIText> Txt_BtnNext_TextNext;
    Ref<Image> Img_ImgCup;
    Ref<GameObject> Gobj_ContentWin;
    Ref<UIButton> Btn_BtnMultip;
    Ref<UIText> Txt_BtnMultip_TextMultipNum;
    Ref<UIText> Txt_TextMultip;
    Ref<UIButton> Btn_BtnOne;
    Ref<UIText> Txt_BtnOne_TextOneNum;
    Ref<GameObject> Gobj_Gift;
    Ref<Image> Img_GiftBG;
    Ref<Image> Img_GiftProgress;
    Ref<UIText> Txt_TextGiftProgress;
    Ref<RectTransform> Rt_GiftBarFill; // the bar under the percentage
    Ref<GameObject> Gobj_LotteryObj;
};

class GameOverUI : public GameOverUIBase {
public:
    static constexpr const char* NAME = "GameOverUI";
    static constexpr const char* MultipFormat = "×{0}";

    std::string str_percent = "{0}%";
    int curCoin = 0;
    Ref<Animator> animGift;
    bool isFull = false;     // the gift is complete and its panel is due
    bool canOpenBox = false; // the move to the next level is still to come in this showing
    float TimeDelay_ChangeProgress = 2.0f;
    Ref<LotteryRotate> LotteryObj;
    float _adMultiCount = 3.0f;
    float endMultiCount = 0;
    bool isWin = false;
    int curLevel = 1;
    const Config::ShopData* nextUnlock = nullptr;

    // Gift progress figures for a run of level `curLevel` between the last opened gift level
    // and the next unlock level: p (after this level) and q (before it).
    struct GiftFigures {
        float p = 0;
        float q = 0;
    };
    [[nodiscard]] static GiftFigures GiftProgressOf(int lastGiftOpen, int unlockLevel, int level);
    // Coins paid for `coin` at multiplier `multip`: the product truncated.
    [[nodiscard]] static int Multiplied(int coin, float multip);

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

    // Shows or hides the two reward buttons; showing restarts the needle, hiding hides it.
    void SetBtnActive(bool active);
    // Pays the level's coins times `multip` (Multiplied), flies ten icons from the pressed button to
    // the coin bar and goes on (OnAwardFlown) once the flight has ended.
    void GetAward(float multip);
    // Opens the gift panel when a complete gift is due. The gift counts as opened (stored)
    // only once its panel is on screen; one that cannot open stays due.
    void CheckGift();

private:
    void OnNext();
    void OnMultip();
    void OnOne();
    void OnMultiChange(float m);
    void OnAdFailed(const std::string& placement);
    void RunGiftProgress();
    void OnGiftProgressDone(float p);
    // The bar shows `p` (0..1) of the gift: its fill grows from the left within the track.
    void ShowGiftBar(float p);
    void OnAwardFlown();
    void SetButtonsInteractable(bool on);

    bool _listening = false;
    bool _giftChangePlayed = false;
};

void RegisterGameOverTypes();
