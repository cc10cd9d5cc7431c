/*
 * Shows the daily sign-in cards and hands claims to the player profile. Widgets and cards are
 * looked up and wired when the view is created; a later show reads the day index and the claim
 * flag from the profile and repaints cards and buttons from those two values. The plain button
 * claims at once, while the doubling button plays a rewarded video first and claims in its
 * callback. Nothing about the claim is stored in the panel itself.
 */
#include "UI/SignInUI.h"

#include "Player/SkinManager.h"

#include "Balance/Const.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "UI/UIManager.h"

// ---- SignInItem ------------------------------------------------------------------------

void SignInItem::SetValue(int idx) {
    // Stops one short of the table: with seven entries, 0 to 5 are written and 6 returns here. The
    // last card's text comes from ShowWhatTheLastDayPays instead. Casting the size to int before
    // subtracting keeps an empty table from wrapping to a huge bound.
    if (idx < 0 || idx >= static_cast<int>(Const::SignInCoin.size()) - 1) return;
    if (UIText* t = TxtNum.Get()) t->SetText(std::to_string(Const::SignInCoin[static_cast<size_t>(idx)]));
}

void SignInItem::SetState(bool state, const std::string& spr) {
    const UiMaterial m = state ? UiMaterial::Default : UiMaterial::Grey;
    if (Image* bg = ImgBG.Get()) {
        bg->SetSprite(spr);
        bg->material = m;
    }
    if (Image* i = ImgIcon.Get()) i->material = m;
    if (Image* d = ImgDay.Get()) d->material = m;
}

void SignInItem::Reflect(TypeBuilder<SignInItem>& t) {
    t.Field("TxtNum", &SignInItem::TxtNum)
        .Field("ImgBG", &SignInItem::ImgBG)
        .Field("ImgIcon", &SignInItem::ImgIcon)
        .Field("ImgDay", &SignInItem::ImgDay);
}

// ---- SignInUI --------------------------------------------------------------------------

void SignInUIBase::OnInitialize(Transform* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    // Paths are relative to the view root. A missing child is logged and leaves its reference
    // empty, which is why later code tests Get() before using a widget.
    Gobj_Gift = FindObject(uiRoot, "Content/Gift");
    Btn_BtnMultip = FindWidget<UIButton>(uiRoot, "Content/BtnMultip");
    Btn_BtnOne = FindWidget<UIButton>(uiRoot, "Content/BtnOne");
    Txt_BtnOne_Text = FindWidget<UIText>(uiRoot, "Content/BtnOne/Text");
    Txt_BtnMultip_Text = FindWidget<UIText>(uiRoot, "Content/BtnMultip/Text");
    Btn_BtnClose = FindWidget<UIButton>(uiRoot, "Content/BtnClose");
    Img_StateTrue = FindWidget<Image>(uiRoot, "Content/StateTrue");
    Img_StateFalse = FindWidget<Image>(uiRoot, "Content/StateFalse");
}

void SignInUI::OnInitialize(Transform* uiRoot) {
    // Has to come first, because the listeners, sprites and cards below are taken from the
    // references it fills.
    SignInUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (UIButton* b = Btn_BtnMultip.Get()) b->onClick.AddListener([this] { OnMultip(); }, owner);
    if (UIButton* b = Btn_BtnOne.Get()) b->onClick.AddListener([this] { GetReward(1); }, owner);
    if (UIButton* b = Btn_BtnClose.Get())
        b->onClick.AddListener([] { UIManager::Instance().CloseGameUI(NAME); }, owner);
    // The two state images serve as samples: their sprite names become the card backgrounds that
    // UpdateState hands out.
    if (Image* i = Img_StateTrue.Get()) SprTrue = i->sprite();
    if (Image* i = Img_StateFalse.Get()) SprFalse = i->sprite();
    AllSignItem.clear();
    if (GameObject* gift = Gobj_Gift.Get()) {
        Transform* t = gift->transform();
        // Child order is day order, since the position in AllSignItem is what UpdateState compares
        // with the profile's day index. A child without the component is skipped and takes up no
        // index.
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* item = t->GetChild(i)->gameObject()->GetComponent<SignInItem>())
                AllSignItem.emplace_back(item);
    }
    // A mismatch is logged and the panel carries on with the cards it found; SetValue ignores
    // indexes outside its range.
    if (AllSignItem.size() != Const::SignInCoin.size())
        Log::Errorf("[UI] SignInUI: \"Content/Gift\" holds %zu days, expected %zu", AllSignItem.size(),
                    Const::SignInCoin.size());
    for (size_t i = 0; i < AllSignItem.size(); ++i)
        if (SignInItem* item = AllSignItem[i].Get()) item->SetValue(static_cast<int>(i));
}

void SignInUI::OnShow(const UIParams& /*paras*/) {
    GameADManager::Instance()->ShowInterstitialVideoAd("IV_OpenSignin");
    UpdateState();
}

void SignInUI::UpdateState() {
    PlayerData& pd = PlayerData::Instance();
    const int d = pd.GetSignDayIdx();
    const bool c = pd.CanGetSign(DateTime::Now());
    // With d = 2 and a claim open, cards 0 and 1 turn grey, card 2 gets SprTrue, and later cards
    // keep normal colours with SprFalse. With no claim open, card 2 also falls back to SprFalse.
    for (size_t i = 0; i < AllSignItem.size(); ++i) {
        const int idx = static_cast<int>(i);
        if (SignInItem* item = AllSignItem[i].Get())
            item->SetState(idx >= d, c && idx == d ? SprTrue : SprFalse);
    }
    // The claim buttons and the close button exclude each other: while a prize is due, the panel's
    // own buttons leave it through a claim.
    if (UIButton* b = Btn_BtnMultip.Get()) b->gameObject()->SetActive(c);
    if (UIButton* b = Btn_BtnOne.Get()) b->gameObject()->SetActive(c);
    if (UIButton* b = Btn_BtnClose.Get()) b->gameObject()->SetActive(!c);
    ShowWhatTheLastDayPays(c && d == static_cast<int>(Const::SignInCoin.size()) - 1);
}

void SignInUI::ShowWhatTheLastDayPays(bool claimingIt) {
    // Without the sign-in skin the plain claim of the last day pays the skin alone and the
    // doubled one the skin and the coins; with it, both pay coins. The card and the buttons say
    // so rather than promise coins the plain button does not give.
    const bool skinDue = !SkinManager::Instance().IsUnlock(Const::SKINID_SIGN);
    // If the last entry were 500, the card would read "+500" once the skin is owned, and otherwise
    // the skin with 500 more for doubling.
    const std::string coins = std::to_string(Const::SignInCoin.back());
    if (!AllSignItem.empty())
        if (SignInItem* last = AllSignItem.back().Get())
            if (UIText* t = last->TxtNum.Get())
                t->SetText(skinDue ? "签到皮肤\n双倍再+" + coins : "+" + coins);
    // Both labels are written in either case, so the last-day wording does not linger when the
    // panel is shown on another day.
    if (UIText* t = Txt_BtnOne_Text.Get()) t->SetText(claimingIt && skinDue ? "领取皮肤" : "领取");
    if (UIText* t = Txt_BtnMultip_Text.Get())
        t->SetText(claimingIt && skinDue ? "皮肤+" + coins : "双倍领取");
}

void SignInUI::OnMultip() {
    // Paid even if the panel went away meanwhile: the player has watched the video.
    GameADManager::Instance()->PlayAwardVideo(Const::AD_SIGNIN, [self = Handle(this)](const std::string&) {
        // The handle turns null when this showing ends, even if the panel object still exists.
        // Exactly one branch runs, and both lead to GetSignAward(2).
        if (SignInUI* panel = self.Get())
            panel->GetReward(2);
        else
            PlayerData::Instance().GetSignAward(2);
    });
}

void SignInUI::GetReward(int multip) {
    // A second tap while the panel shrinks away reaches the profile, which pays a day once.
    UIManager::Instance().CloseGameUI(NAME);
    // The multiplier is 1 from the plain button and 2 after the video. The cards are not repainted
    // here; the next OnShow reads the new state.
    PlayerData::Instance().GetSignAward(multip);
}

void RegisterSignInTypes() {
    TypeRegistry::Component<SignInItem>("SignInItem", &SignInItem::Reflect);
}
