/*
 * Runs the results panel and the swinging needle that sets its multiplier. OnShow takes the result
 * and the level and opens the result page; OnNext swaps in the reward page, where a win may first
 * play the gift progress before the reward buttons appear. The needle reports through
 * OnMultiChange into _adMultiCount, which a press on the video button freezes in endMultiCount.
 * Both reward buttons lead to GetAward, which pays, starts the coin flight and sets a timer;
 * OnAwardFlown then closes the panel and moves on. OnInitialize has to come first, as it fills the
 * widget references and ties the needle to the panel.
 */
#include "UI/GameOverUI.h"

#include "Balance/CommonFunction.h"

#include "Balance/Const.h"
#include "Balance/TextFormat.h"
#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/RectTransform.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "Services/GameAnalyticManager.h"
#include "Services/SoundManager.h"
#include "Shell/Scheduler.h"
#include "UI/FlyCoinUI.h"
#include "UI/GameBaseUI.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using Extend::Event::MakeCallback;

// ---- LotteryRotate ---------------------------------------------------------------------

float LotteryRotate::WindowAngle(float z) {
    // Euler angles may read 0..360, so a needle leaning to the negative side comes in as 350 and
    // leaves as -10. The second test has to follow the first: 40 turns into -320 and is brought
    // back to 40, so an angle outside the window keeps its real side.
    if (z > Window) z -= 360;
    if (z < -Window) z += 360;
    return z;
}

// Moves by at most one segment per call, so a needle that jumps over a segment catches up over the
// next frames. The items must be sorted from the highest angles to the lowest: above the current
// upper bound the index goes down, below the lower bound it goes up. With segments 30..10 and
// 10..-10, index 0 at z = 5 gives 1. Both ends hold their index. For a list that isn't empty,
// `index` must already be valid.
int LotteryRotate::StepIndex(const std::vector<LotteryItem>& items, int index, float z) {
    if (items.empty()) return 0;
    const LotteryItem& cur = items[static_cast<size_t>(index)];
    if (z > cur.ValueRange.x) return index > 0 ? index - 1 : 0;
    if (z < cur.ValueRange.y) return index + 1 < static_cast<int>(items.size()) ? index + 1 : index;
    return index;
}

void LotteryRotate::Restart() {
    gameObject()->SetActive(true);
    if (Transform* h = _handle.Get()) {
        // The old tween loops without end and would go on turning the handle against the new one,
        // so it is killed before the angle is reset.
        _tweenAnim.Kill();
        h->SetLocalEulerAngles(Vector3(0, 0, _swingAngle));
        _tweenAnim = Tweens::LocalRotate(h, Vector3(0, 0, -_swingAngle), _swingDuration)
                         .SetEase(Ease::InOutSine)
                         .SetLoops(-1, LoopType::Yoyo);
    }
    // The swing starts at +_swingAngle, which is where segment 0 has to lie. SetItem is called
    // even if the index is 0 already, because Update reports changes only and the listener needs
    // the first multiplier too.
    SetItem(0);
    _isPlaying = true;
}

void LotteryRotate::Pause() {
    if (!_isPlaying) return;
    _isPlaying = false;
    // The tween is held, not killed, so the needle stays on the segment it was stopped at; the
    // next Restart kills it.
    _tweenAnim.Pause();
}

void LotteryRotate::Close() {
    Pause();
    gameObject()->SetActive(false);
}

void LotteryRotate::SetItem(int index) {
    if (index < 0 || index >= static_cast<int>(_lotteryItems.size())) return;
    // The index and the item are stored before the callback, so a listener that reads curIndex()
    // sees the new segment.
    _curIndex = index;
    _curItem = _lotteryItems[static_cast<size_t>(index)];
    if (OnMultiChange) OnMultiChange(_curItem.MultiCount);
}

void LotteryRotate::Update() {
    if (!_isPlaying || _lotteryItems.empty()) return;
    Transform* h = _handle.Get();
    if (!h) return;
    _handleZ = WindowAngle(h->localEulerAngles().z);
    const int next = StepIndex(_lotteryItems, _curIndex, _handleZ);
    if (next != _curIndex) SetItem(next);
}

// Binds the fields to the names they are set by; _curIndex, _handleZ and _isPlaying are left out
// because they are state of the running swing.
void LotteryRotate::Reflect(TypeBuilder<LotteryRotate>& t) {
    t.Field("_handle", &LotteryRotate::_handle)
        .Field("_lotteryItems", &LotteryRotate::_lotteryItems)
        .Field("_swingAngle", &LotteryRotate::_swingAngle)
        .Field("_swingDuration", &LotteryRotate::_swingDuration);
}

// ---- GameOverUI ------------------------------------------------------------------------

void GameOverUIBase::OnInitialize(Transform* uiRoot) {
    // The paths are those of the view's object tree, so an object renamed or moved there needs the
    // same change here.
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Win = FindObject(uiRoot, "Content/Title/Win");
    Gobj_Fail = FindObject(uiRoot, "Content/Title/Fail");
    Gobj_Upgrade = FindObject(uiRoot, "Content/Upgrade");
    Btn_BtnNext = FindWidget<UIButton>(uiRoot, "Content/Upgrade/BtnNext");
    Txt_BtnNext_TextNext = FindWidget<UIText>(uiRoot, "Content/Upgrade/BtnNext/TextNext");
    Img_ImgCup = FindWidget<Image>(uiRoot, "Content/Upgrade/ImgCup");
    Gobj_ContentWin = FindObject(uiRoot, "Content/ContentWin");
    Btn_BtnMultip = FindWidget<UIButton>(uiRoot, "Content/ContentWin/BtnMultip");
    Txt_BtnMultip_TextMultipNum = FindWidget<UIText>(uiRoot, "Content/ContentWin/BtnMultip/TextMultipNum");
    Txt_TextMultip = FindWidget<UIText>(uiRoot, "Content/ContentWin/BtnMultip/MultipBG/TextMultip");
    Btn_BtnOne = FindWidget<UIButton>(uiRoot, "Content/ContentWin/BtnOne");
    Txt_BtnOne_TextOneNum = FindWidget<UIText>(uiRoot, "Content/ContentWin/BtnOne/TextOneNum");
    Gobj_Gift = FindObject(uiRoot, "Content/ContentWin/Gift");
    Img_GiftBG = FindWidget<Image>(uiRoot, "Content/ContentWin/Gift/GiftBG");
    Img_GiftProgress = FindWidget<Image>(uiRoot, "Content/ContentWin/Gift/GiftProgress");
    Rt_GiftBarFill = FindWidget<RectTransform>(uiRoot, "Content/ContentWin/Gift/GiftBar/Fill");
    Txt_TextGiftProgress = FindWidget<UIText>(uiRoot, "Content/ContentWin/Gift/TextGiftProgress");
    Gobj_LotteryObj = FindObject(uiRoot, "Content/ContentWin/LotteryObj");
}

GameOverUI::GiftFigures GameOverUI::GiftProgressOf(int lastGiftOpen, int unlockLevel, int level) {
    // Differences in 64 bits, shares kept within 0..1: the bar and its percent label take
    // them as they are, and a share outside that range has no meaning on screen.
    const float d = static_cast<float>(int64_t{level} - lastGiftOpen);
    // With the last gift at level 2 and the unlock at 6, level 4 gives d = 2 and s = 4: p is 0.5
    // and q, one level earlier, is 0.25.
    const float s = static_cast<float>(int64_t{unlockLevel} - lastGiftOpen);
    GiftFigures f;
    // An unlock level at or below the last opened one leaves no span to divide by; both shares
    // then read as full.
    if (!(s > 0)) {
        f.p = f.q = 1;
        return f;
    }
    f.p = std::clamp(d / s, 0.0f, 1.0f);
    if (f.p >= 0.99f) f.p = 1; // nearly there reads as done
    f.q = std::clamp((d - 1) / s, 0.0f, 1.0f);
    return f;
}

int GameOverUI::Multiplied(int coin, float multip) {
    // A double holds every int exactly, which a float does not. 25 coins at 1.5 make 37.5 and pay
    // 37.
    const double v = std::trunc(static_cast<double>(coin) * static_cast<double>(multip));
    // Converting a double outside the int range is undefined behaviour, so the limits are tested
    // before the cast.
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

void GameOverUI::OnInitialize(Transform* uiRoot) {
    GameOverUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (UIButton* b = Btn_BtnMultip.Get()) b->onClick.AddListener([this] { OnMultip(); }, owner);
    if (UIButton* b = Btn_BtnOne.Get()) b->onClick.AddListener([this] { OnOne(); }, owner);
    if (UIButton* b = Btn_BtnNext.Get()) b->onClick.AddListener([this] { OnNext(); }, owner);
    if (GameObject* g = Gobj_LotteryObj.Get()) LotteryObj = g->GetComponent<LotteryRotate>();
    // With no needle nothing reports a multiplier, and _adMultiCount keeps its initial 3 for the
    // video button.
    if (LotteryRotate* l = LotteryObj.Get())
        l->OnMultiChange = [this](float m) { OnMultiChange(m); };
    else
        Log::Error("[UI] GameOverUI: \"Content/ContentWin/LotteryObj\" has no LotteryRotate");
    if (GameObject* g = Gobj_Gift.Get()) animGift = g->GetComponent<Animator>();
    // Templates cannot name an image's type (the key names the component), so the bar is made
    // a filled image here; its fill direction comes from the template.
    if (Image* bar = Img_GiftProgress.Get()) bar->type = Image::Type::Filled;
}

void GameOverUI::OnShow(const UIParams& paras) {
    // The flag keeps a second OnShow without a close in between from adding the listener twice.
    if (!_listening)
        GameADManager::Instance()->eventAwardVideoFailed.Add(MakeCallback<&GameOverUI::OnAdFailed>(this));
    _listening = true;
    SetButtonsInteractable(true);
    isFull = false;
    canOpenBox = true;
    SkinManager::Instance().ResetTryOut();
    GameADManager::Instance()->ShowInterstitialVideoAd("IV_OpenGameOver");
    // The resets and the ad call above apply to every showing. Without arguments the method ends
    // here, and isWin, curLevel and the visible page stay as they were.
    if (paras.empty()) return;
    // The pointer form of any_cast gives null on another type instead of throwing. The match is
    // exact: an int passed as the result is refused. A wrong level is only logged, and curLevel
    // keeps its earlier value.
    const bool* win = std::any_cast<bool>(&paras[0]);
    if (!win) {
        Log::Error("[UI] GameOverUI: the first argument is not the run's result (bool)");
        return;
    }
    isWin = *win;
    if (paras.size() > 1) {
        if (const int* lv = std::any_cast<int>(&paras[1]))
            curLevel = *lv;
        else
            Log::Error("[UI] GameOverUI: the second argument is not the level id (int)");
    }
    if (GameObject* g = Gobj_Win.Get()) g->SetActive(isWin);
    if (GameObject* g = Gobj_Fail.Get()) g->SetActive(!isWin);
    if (GameObject* g = Gobj_ContentWin.Get()) g->SetActive(false);
    if (GameObject* g = Gobj_Upgrade.Get()) g->SetActive(true);
    if (Image* cup = Img_ImgCup.Get())
        cup->material =
            isWin ? UiMaterial::Default : CommonFunction::UiMaterialOf(CommonFunction::MAT_GRAY());
    if (isWin)
        GameAnalyticManager::Instance()->LevelFinish(curLevel, 1);
    else
        GameAnalyticManager::Instance()->LevelFail(curLevel, 1);
}

void GameOverUI::OnClose() {
    // OnDestory calls this as well, possibly after a normal close, so the listener is removed only
    // if it is still registered.
    if (_listening)
        GameADManager::Instance()->eventAwardVideoFailed.Remove(MakeCallback<&GameOverUI::OnAdFailed>(this));
    _listening = false;
    if (LotteryRotate* l = LotteryObj.Get()) l->Pause();
}

void GameOverUI::OnDestory() {
    OnClose();
    // OnClose leaves this timer running, so a payout under way still moves on after a close; once
    // the panel is destroyed the callback would have no object to run on.
    Scheduler::Instance().RemoveTimer(MakeCallback<&GameOverUI::OnAwardFlown>(this));
}

void GameOverUI::SetButtonsInteractable(bool on) {
    if (UIButton* b = Btn_BtnMultip.Get()) b->interactable = on;
    if (UIButton* b = Btn_BtnOne.Get()) b->interactable = on;
}

void GameOverUI::OnNext() {
    if (GameObject* g = Gobj_ContentWin.Get()) g->SetActive(true);
    if (GameObject* g = Gobj_Upgrade.Get()) g->SetActive(false);
    SetButtonsInteractable(true);
    // curCoin has to be set before SetBtnActive(true) below: that restarts the needle, whose first
    // report calls OnMultiChange and writes curCoin times the multiplier over the plain amount set
    // here.
    PlayerData& pd = PlayerData::Instance();
    // The level is kept within 1..PlayerData::kMaxLevel, so this stays far inside an int.
    curCoin = (isWin ? Const::GameWinCoinNum : Const::GameFailCoinNum) * pd.SceneLevel;
    if (UIText* t = Txt_BtnOne_TextOneNum.Get()) t->SetText(std::to_string(curCoin));
    if (UIText* t = Txt_BtnMultip_TextMultipNum.Get()) t->SetText(std::to_string(curCoin));

    auto* shop = ConfigManger::Instance().GetConfig<Config::ShopDataConfig>();
    nextUnlock = shop ? shop->GeNextUnlockWeapon(curLevel) : nullptr;
    if (nextUnlock) {
        const std::string sprite = "Image/" + nextUnlock->Icon;
        for (Image* img : {Img_GiftProgress.Get(), Img_GiftBG.Get()}) {
            if (!img) continue;
            img->SetSprite(sprite);
            // Without a valid sprite there is no native size to take, so the image keeps the size
            // it has.
            if (img->hasValidSprite()) img->SetNativeSize();
        }
    }
    // The gift is shown on a win only, and not if the next unlock is the gift opened last. The
    // reward buttons stay hidden while the progress plays; OnGiftProgressDone brings them back.
    if (isWin && nextUnlock && nextUnlock->UnlockLevel != pd.LastGiftOpen) {
        if (GameObject* g = Gobj_Gift.Get()) g->SetActive(true);
        SetBtnActive(false);
        RunGiftProgress();
    } else {
        if (GameObject* g = Gobj_Gift.Get()) g->SetActive(false);
        SetBtnActive(true);
    }
}

void GameOverUI::RunGiftProgress() {
    // nextUnlock must not be null here; OnNext tests it before the call.
    const GiftFigures f =
        GiftProgressOf(PlayerData::Instance().LastGiftOpen, nextUnlock->UnlockLevel, curLevel);
    if (Image* bar = Img_GiftProgress.Get()) {
        // The image's fill is the share still missing, so it shrinks while the label grows. With q
        // = 0.25 and p = 0.5 it goes from 0.75 to 0.5 as the label counts from 25% to 50%.
        bar->SetFillAmount(1 - f.q);
        Tweens::To<float>(
            bar, [bar] { return bar->fillAmount(); }, [bar](float v) { bar->SetFillAmount(v); }, 1 - f.p,
            1.0f)
            .SetDelay(TimeDelay_ChangeProgress);
    }
    // The cast drops the fraction, so a third shows as 33%.
    const int from = static_cast<int>(f.q * 100);
    const int to = static_cast<int>(f.p * 100);
    UIText* label = Txt_TextGiftProgress.Get();
    if (label) label->SetText(TextFormat::Format(str_percent, static_cast<long long>(from)));
    ShowGiftBar(static_cast<float>(from) / 100);
    _giftChangePlayed = false;
    const float p = f.p;
    // Bound to the label, so it never outlives the panel's view.
    Tweens::CounterInt(label, from, to, 1.0f,
                       [this, label](int v) {
                           // The animation has to start once, with the first step of the count,
                           // and this function runs again for each further step.
                           if (!_giftChangePlayed) {
                               _giftChangePlayed = true;
                               if (Animator* a = animGift.Get()) a->Play("Gift_Change");
                           }
                           if (label)
                               label->SetText(TextFormat::Format(str_percent, static_cast<long long>(v)));
                           ShowGiftBar(static_cast<float>(v) / 100);
                       })
        .SetEase(Ease::Linear)
        .SetDelay(TimeDelay_ChangeProgress)
        .OnComplete([this, p] { OnGiftProgressDone(p); });
}

void GameOverUI::ShowGiftBar(float p) {
    RectTransform* fill = Rt_GiftBarFill.Get();
    auto* track = fill ? fill->parentRect() : nullptr;
    if (!track) return;
    // Inset by the fill's own offset on both sides; below its rounded ends' width it would
    // draw as a blob, so a sliver of progress shows nothing.
    const float inset = fill->anchoredPosition().x, room = track->sizeDelta().x - 2 * inset;
    // With an inset of 4 and a track 208 wide, room is 200 and least is 24: p = 0.1 gives 20 and
    // hides the fill, p = 0.5 gives 100 and shows it.
    const float width = std::clamp(p, 0.0f, 1.0f) * room, least = 2 * inset + 16;
    fill->SetSizeDelta({width, fill->sizeDelta().y});
    fill->gameObject()->SetActive(width >= least);
}

void GameOverUI::OnGiftProgressDone(float p) {
    // GiftProgressOf raises shares from 0.99 to exactly 1, so this test agrees with a label that
    // ends at 100%. isFull has to be set before CheckGift, which does nothing without it.
    if (p >= 1) {
        if (Animator* a = animGift.Get()) a->Play("Gift_Full");
        isFull = true;
    }
    CheckGift();
    SetBtnActive(true);
}

void GameOverUI::CheckGift() {
    if (!isFull) return;
    // Cleared before the panel is opened, so one full gift leads to one attempt.
    isFull = false;
    GameADManager::Instance()->ShowInterstitialVideoAd("IV_OpenGift");
    UIManager& ui = UIManager::Instance();
    // The argument is stored as a `const Config::ShopData*`, and the receiver has to ask for
    // exactly that type.
    ui.ShowGameUI("GiftOpenUI", {nextUnlock});
    if (ui.IsTheUIShowing("GiftOpenUI"))
        PlayerData::Instance().ChangeGiftProgress(curLevel);
    else
        Log::Errorf("[UI] GameOverUI: the gift panel did not open; the gift of level %d stays due", curLevel);
}

void GameOverUI::SetBtnActive(bool active) {
    if (UIButton* b = Btn_BtnMultip.Get()) b->gameObject()->SetActive(active);
    if (UIButton* b = Btn_BtnOne.Get()) b->gameObject()->SetActive(active);
    LotteryRotate* l = LotteryObj.Get();
    if (!l) return;
    if (active)
        l->Restart();
    else
        l->gameObject()->SetActive(false);
}

void GameOverUI::OnMultiChange(float m) {
    _adMultiCount = m;
    if (UIText* t = Txt_TextMultip.Get())
        t->SetText(TextFormat::Format(MultipFormat, static_cast<double>(m)));
    // Uses the same Multiplied as GetAward, so the amount on the button is the amount paid.
    if (UIText* t = Txt_BtnMultip_TextMultipNum.Get()) t->SetText(std::to_string(Multiplied(curCoin, m)));
}

void GameOverUI::OnMultip() {
    // The needle stops before its multiplier is copied, so the player is paid for the segment on
    // screen. The video ends later, when the panel may be gone; the handle is therefore asked for
    // it again.
    if (LotteryRotate* l = LotteryObj.Get()) l->Pause();
    endMultiCount = _adMultiCount;
    SetButtonsInteractable(false);
    GameADManager::Instance()->PlayAwardVideo(Const::AD_GAMEOVER, [self = Handle(this)](const std::string&) {
        if (GameOverUI* panel = self.Get()) panel->GetAward(panel->endMultiCount);
    });
}

void GameOverUI::OnOne() {
    if (LotteryRotate* l = LotteryObj.Get()) l->Close();
    SetButtonsInteractable(false);
    GetAward(1);
}

void GameOverUI::OnAdFailed(const std::string& /*placement*/) {
    // Only the buttons come back. The needle stays where it stopped, so another press on the video
    // button offers the same multiplier.
    SetButtonsInteractable(true);
}

void GameOverUI::GetAward(float multip) {
    // The coins are paid before the flight, so closing the panel midway loses nothing. The flight
    // starts in the same call because the coin bar counts up only a change made in the same frame
    // or the one before.
    PlayerData::Instance().ChangeCoin(Multiplied(curCoin, multip), false);
    if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(Const::Sound::CoinClaim);
    // The multiplier alone tells which button was pressed, as OnOne passes exactly 1.
    UIButton* from = multip != 1 ? Btn_BtnMultip.Get() : Btn_BtnOne.Get();
    FlyCoinUI::ShowFlyOneCoin(from ? from->transform() : nullptr, GameBaseUI::CoinTarget(),
                              FlyCoinUI::SprCoin(), 10, nullptr, nullptr);
    Scheduler::Instance().AddTimer(FlyCoinUI::AllFlyTime(), false,
                                   MakeCallback<&GameOverUI::OnAwardFlown>(this));
}

void GameOverUI::OnAwardFlown() {
    UIManager::Instance().CloseGameUI(NAME);
    if (isWin) {
        // Lets one showing move to the next level once, even if this callback runs again.
        if (!canOpenBox) return;
        canOpenBox = false;
        LevelManager::Instance().ToNextLevel();
        UIManager::Instance().ShowGameUI("MenuUI", {});
        UIManager::Instance().ShowGameUI("BoxUI", {});
    } else {
        LevelManager::Instance().ReStartGame();
    }
}

void RegisterGameOverTypes() {
    // LotteryItem is no component but the element type of _lotteryItems, so it is recorded with
    // fields of its own.
    TypeRegistry::Record<LotteryItem>("LotteryItem", [](TypeBuilder<LotteryItem>& t) {
        t.Field("ValueRange", &LotteryItem::ValueRange).Field("MultiCount", &LotteryItem::MultiCount);
    });
    TypeRegistry::Component<LotteryRotate>("LotteryRotate", &LotteryRotate::Reflect);
}
