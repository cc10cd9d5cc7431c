/*
 * Runs the main menu: finds its widgets by path, wires its buttons to other panels, and sells
 * fire-rate and damage levels. MenuUI::OnInitialize has to come before OnShow, because it finds
 * the two UpgradeGroups and lets each hook up its click. From OnShow to OnClose a group hears its
 * level message and coin changes, and both lead to Refresh, which works out the price and the
 * coin-or-video offer that ClickUpgrade later acts on. A purchase goes to PlayerData; the group's
 * own _lv changes only in Show and in SetLv, the handler of the level message.
 */
#include "UI/MenuUI.h"

#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Balance/TextFormat.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Player/PlayerData.h"
#include "Services/GameADManager.h"
#include "Services/InlandSdkTools.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "UI/HintManager.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <cmath>

using Extend::Event::MakeCallback;

// ---- UpgradeGroup ----------------------------------------------------------------------

int UpgradeGroup::CostOf(EUpgradeGroupType type, int lv) {
    // Damage prices rise in a straight line: 30 at level 1, 300 at level 10. The product is made
    // in 64 bits and capped before it is narrowed to int.
    if (type == EUpgradeGroupType::Damage) {
        const long long cost = static_cast<long long>(DamageCostStep) * lv;
        return static_cast<int>(std::min<long long>(cost, Const::MAXINT));
    }
    // Computed in single precision, as the shipped price list was.
    const float cost = FireRateBaseCost * std::pow(FireRateCostGrowth, static_cast<float>(lv - 1));
    // Written as a negated "less than" so that infinity and NaN also end at the cap and never
    // reach the int cast. The fraction is cut off: level 1 costs 70, level 2 costs 94 (from 94.5),
    // and the cap applies from level 31 on.
    if (!(cost < static_cast<float>(FireRateMaxCost))) return FireRateMaxCost;
    return static_cast<int>(cost);
}

int UpgradeGroup::MaxLevelOf(EUpgradeGroupType type) {
    return type == EUpgradeGroupType::Damage ? Const::MAXLEVEL_DAMAGE : Const::MAXLEVEL_FIRERATE;
}

void UpgradeGroup::Init() {
    if (UIButton* b = Btn_Upgrade.Get()) {
        b->SetCDTimer(0);
        // Added on the first Init only; a second listener would make one click buy twice.
        if (!_initialized) b->onClick.AddListener([this] { ClickUpgrade(); }, this);
    } else {
        Log::Errorf("[UI] UpgradeGroup on \"%s\" has no Btn_Upgrade", gameObject()->name.c_str());
    }
    _initialized = true;
}

void UpgradeGroup::Show() {
    _lastUpgradeType = EUpgradeType::None;
    _msgID = std::string(MessageID::UPDATE_People_LV);
    PlayerData& pd = PlayerData::Instance();
    // Each kind of group has its own level message. The id stays in _msgID because Close has to
    // remove the listener under the id it was added with. The level is read from PlayerData here,
    // since changes made while the menu was closed were not heard.
    if (GroupType == EUpgradeGroupType::Damage) {
        _msgID = std::string(MessageID::UPDATE_DAMAGE_LV);
        _lv = pd.DamageLv;
    } else {
        _msgID = std::string(MessageID::UPDATE_FIRERATE_LV);
        _lv = pd.FireRateLv;
    }
    Refresh();
    Close(); // never listen twice
    MessageCenter::AddListener(_msgID, MakeCallback<&UpgradeGroup::SetLv>(this));
    MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&UpgradeGroup::OnCoinChange>(this));
    _listening = true;
}

// Does nothing unless the group is listening, so Show, MenuUI::OnClose and OnDestroy can each call
// it in any order.
void UpgradeGroup::Close() {
    if (!_listening) return;
    _listening = false;
    MessageCenter::RemoveListener(_msgID, MakeCallback<&UpgradeGroup::SetLv>(this));
    MessageCenter::RemoveListener(MessageID::UPDATE_COIN, MakeCallback<&UpgradeGroup::OnCoinChange>(this));
}

void UpgradeGroup::SetLv(int lv) {
    _lv = lv;
    Refresh();
}

// CheckEnough reads PlayerData's Gold, so Gold must already hold the new total when UPDATE_COIN is
// sent.
void UpgradeGroup::OnCoinChange(int /*coin*/) {
    Refresh();
}

// Relies on the _cost that Refresh stored last. Each level counts at that same price: 3 levels at
// 60 need 180 coins. The 64-bit product cannot wrap.
bool UpgradeGroup::CheckEnough(int multip) const {
    return static_cast<long long>(PlayerData::Instance().Gold) >= static_cast<long long>(multip) * _cost;
}

// The order matters: hasNext and _cost must be set before CheckEnough uses the price. At the top
// level hasNext is false, so the gray layer shows and the price label holds the full-level text,
// however many coins there are.
void UpgradeGroup::Refresh() {
    _thisUpgradeType = EUpgradeType::Coin;
    hasNext = _lv < MaxLevelOf(GroupType);
    _cost = CostOf(GroupType, _lv);
    _coinEnough = hasNext && CheckEnough(1);
    if (CanvasGroup* g = Cvgp_Gray.Get()) g->alpha = _coinEnough ? 0.0f : 1.0f;
    const std::string lvText = TextFormat::Format(LevelFormat, static_cast<long long>(_lv));
    if (UIText* t = Txt_Lv.Get()) t->SetText(lvText);
    if (UIText* t = Txt_GrayLv.Get()) t->SetText(lvText);
    if (UIText* t = Txt_Cost.Get())
        t->SetText(hasNext ? std::to_string(_cost) : std::string(Const::Str_FullLevel));
    // Comes last because a video offer overrides both the Coin type and the gray layer's alpha set
    // above.
    SetAdObj();
}

void UpgradeGroup::SetAdObj() {
    // Back to the coin look first, so that a video offer from an earlier refresh does not linger.
    if (GameObject* c = CostObj.Get()) c->SetActive(true);
    if (GameObject* a = AdObj.Get()) a->SetActive(false);
    // A video is offered only when not even one level is affordable, a next level exists and
    // PlayerData still allows it. At damage level 1, for example, 20 coins against a price of 30
    // qualify.
    if (!CheckEnough(1) && hasNext && PlayerData::Instance().CanAdUpgrade(GroupType)) {
        _thisUpgradeType = EUpgradeType::AD;
        if (GameObject* a = AdObj.Get()) a->SetActive(true);
        if (GameObject* c = CostObj.Get()) c->SetActive(false);
        // Coins are short, yet the button can be used through the video, so it must not look
        // disabled.
        if (CanvasGroup* g = Cvgp_Gray.Get()) g->alpha = 0;
    }
}

void UpgradeGroup::ClickUpgrade() {
    if (!hasNext) return;
    if (_thisUpgradeType == EUpgradeType::AD) {
        _lastUpgradeType = EUpgradeType::AD;
        // The answer comes through a callback, and the group may be gone by then; the Ref then
        // reads empty and the answer is dropped.
        Ref<UpgradeGroup> self(this);
        GameADManager::Instance()->PlayAwardVideo(Const::AD_UPGRADEGROUP, [self](const std::string&) {
            if (UpgradeGroup* g = self.Get()) g->AdCallBack();
        });
        // Nothing is bought yet: the video path continues in AdCallBack, and no coins are taken.
        return;
    }
    // Tests the price of all curChooseMultip levels, whereas the gray layer and the video offer
    // look at one level only. A bright button can therefore still end in the hint when the
    // multiple is above 1.
    if (!CheckEnough(curChooseMultip)) {
        HintManager::Instance().ShowHint(std::string(Const::TipCoinNotEnough));
        return;
    }
    _lastUpgradeType = _thisUpgradeType;
    // In 64 bits: several levels at a price near the cap would wrap an int.
    const long long price =
        std::min<long long>(static_cast<long long>(curChooseMultip) * _cost, Const::MAXINT);
    PlayerData::Instance().ChangeCoin(-static_cast<int>(price), false);
    UpgradeLv();
}

// Records the used video offer with PlayerData before raising the level.
void UpgradeGroup::AdCallBack() {
    PlayerData::Instance().UseAdUpgrade(GroupType);
    UpgradeLv();
}

// Leaves _lv and the labels alone; they follow when the level message reaches SetLv.
void UpgradeGroup::UpgradeLv() {
    if (GroupType == EUpgradeGroupType::Damage)
        PlayerData::Instance().UpgradeDamageLv(curChooseMultip);
    else
        PlayerData::Instance().UpgradeFireRateLv(curChooseMultip);
}

// The strings are the names under which a template sets these fields, so renaming one here means
// changing the templates too.
void UpgradeGroup::Reflect(TypeBuilder<UpgradeGroup>& t) {
    t.Field("Btn_Upgrade", &UpgradeGroup::Btn_Upgrade)
        .Field("Cvgp_Gray", &UpgradeGroup::Cvgp_Gray)
        .Field("Txt_Lv", &UpgradeGroup::Txt_Lv)
        .Field("Txt_GrayLv", &UpgradeGroup::Txt_GrayLv)
        .Field("Txt_Cost", &UpgradeGroup::Txt_Cost)
        .Field("AdObj", &UpgradeGroup::AdObj)
        .Field("CostObj", &UpgradeGroup::CostObj)
        .Field("GroupType", &UpgradeGroup::GroupType)
        .Field("curChooseMultip", &UpgradeGroup::curChooseMultip);
}

// ---- Random2BtnPos / MoreGameBtn -------------------------------------------------------

void Random2BtnPos::Awake() {
    // An empty entry still gets a zero vector, which keeps _positions[i] matched to Btns[i].
    _positions.clear();
    for (const auto& b : Btns)
        _positions.push_back(b ? b->localPosition() : Vector3());
}

void Random2BtnPos::OnEnable() {
    if (Btns.size() < 2 || _positions.size() < 2) return;
    Transform* a = Btns[0].Get();
    Transform* b = Btns[1].Get();
    if (!a || !b) return;
    // Places are taken from the positions recorded in Awake, not from where the buttons are now,
    // so repeated showings never drift. Without a swap both go back to their own spots, which
    // undoes an earlier swap.
    const bool swap = CommonFunction::Random().Range(0, 2) == 1;
    a->SetLocalPosition(_positions[swap ? 1 : 0]);
    b->SetLocalPosition(_positions[swap ? 0 : 1]);
}

void MoreGameBtn::Start() {
    const bool offered = InlandSdkTools::instance()->GetChannelName() == "oppo";
    gameObject()->SetActive(offered);
    // Other channels leave here with the object switched off and no click listener added.
    if (!offered) return;
    if (auto* b = GetComponent<UIButton>()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void MoreGameBtn::OnClick() {
    InlandSdkTools::instance()->LeisureGameSubject();
}

// ---- MenuUI ----------------------------------------------------------------------------

void MenuUIBase::OnInitialize(Transform* uiRoot) {
    // The paths start at the view root and must match the view's object names. Later code tests
    // each reference before use.
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Level = FindObject(uiRoot, "Top/Level");
    Txt_TextCurLevel = FindWidget<UIText>(uiRoot, "Top/Level/Lvbg/CurLevel/TextCurLevel");
    Txt_TextNextLevel = FindWidget<UIText>(uiRoot, "Top/Level/Lvbg/NextLevel/TextNextLevel");
    Txt_TextLevel = FindWidget<UIText>(uiRoot, "Top/Level/Level/TextLevel");
    Btn_Setting = FindWidget<UIButton>(uiRoot, "Top/Setting");
    Btn_Shop = FindWidget<UIButton>(uiRoot, "Right/Shop");
    Btn_Roulette = FindWidget<UIButton>(uiRoot, "Right/Roulette");
    Gobj_FireRate = FindObject(uiRoot, "Center/Upgrade/FireRate");
    Gobj_Damage = FindObject(uiRoot, "Center/Upgrade/Damage");
    Btn_Sign = FindWidget<UIButton>(uiRoot, "Left/Sign");
    Btn_Pellu = FindWidget<UIButton>(uiRoot, "Left/Pellu");
    Gobj_Pellu_RedPointPellu = FindObject(uiRoot, "Left/Pellu/RedPointPellu");
}

namespace {
// A button that the view lacks is passed over, so the remaining ones are still wired.
void Wire(const Ref<UIButton>& button, Transform* root, std::function<void()> action) {
    if (UIButton* b = button.Get())
        b->onClick.AddListener(std::move(action), root ? root->gameObject() : nullptr);
}
void ShowPanel(const char* name) {
    UIManager::Instance().ShowGameUI(name, {});
}
} // namespace

void MenuUI::OnInitialize(Transform* uiRoot) {
    // Must run first: the wiring below uses the references it fills in.
    MenuUIBase::OnInitialize(uiRoot);
    Btn_ClickStart = FindWidget<UIButton>(uiRoot, "ClickStart");
    Wire(Btn_Shop, uiRoot, [] { ShowPanel("ShopUI"); });
    Wire(Btn_ClickStart, uiRoot, [this] { OnClickStart(); });
    Wire(Btn_Roulette, uiRoot, [] { ShowPanel("RouletteUI"); });
    Wire(Btn_Sign, uiRoot, [] { ShowPanel("SignInUI"); });
    // Pressing this one does nothing, and RefreshFollow keeps it hidden as well.
    Wire(Btn_Pellu, uiRoot, [] {});
    Wire(Btn_Setting, uiRoot, [] { ShowPanel("SettingUI"); });
    if (GameObject* g = Gobj_Level.Get()) lvPro = g->GetComponent<LevelProgress>();
    if (!lvPro) Log::Error("[UI] MenuUI: \"Top/Level\" has no LevelProgress");
    if (GameObject* g = Gobj_FireRate.Get()) _fireRateGroup = g->GetComponent<UpgradeGroup>();
    if (GameObject* g = Gobj_Damage.Get()) _damageGroup = g->GetComponent<UpgradeGroup>();
    // A missing group is only logged; every later use checks its Ref, so the rest of the menu
    // keeps working.
    if (!_fireRateGroup || !_damageGroup) Log::Error("[UI] MenuUI: an upgrade group has no UpgradeGroup");
    if (UpgradeGroup* g = _fireRateGroup.Get()) g->Init();
    if (UpgradeGroup* g = _damageGroup.Get()) g->Init();
}

void MenuUI::OnShow(const UIParams& /*paras*/) {
    UIManager& ui = UIManager::Instance();
    if (!ui.IsTheUIShowing("GameBaseUI")) ui.ShowGameUI("GameBaseUI", {});
    if (UpgradeGroup* g = _fireRateGroup.Get()) g->Show();
    if (UpgradeGroup* g = _damageGroup.Get()) g->Show();
    // The flag keeps a second OnShow without an OnClose between from adding the listener twice.
    if (!_listening)
        MessageCenter::AddListener(MessageID::UI_FollowPellu, MakeCallback<&MenuUI::RefreshFollow>(this));
    _listening = true;
    ShowLevel();
    if (UIButton* b = Btn_Sign.Get()) b->gameObject()->SetActive(PlayerData::Instance().CanGetSign());
    RefreshFollow();
    // New players first learn to run; upgrades appear from the second level on.
    const bool showUpgrades = PlayerData::Instance().SceneLevel >= 2;
    // Only visibility changes here. Below level 2 the groups have still been refreshed and are
    // listening, so they are up to date when they first appear.
    if (GameObject* g = Gobj_FireRate.Get()) g->SetActive(showUpgrades);
    if (GameObject* g = Gobj_Damage.Get()) g->SetActive(showUpgrades);
}

void MenuUI::OnClose() {
    if (_listening)
        MessageCenter::RemoveListener(MessageID::UI_FollowPellu, MakeCallback<&MenuUI::RefreshFollow>(this));
    _listening = false;
    if (UpgradeGroup* g = _fireRateGroup.Get()) g->Close();
    if (UpgradeGroup* g = _damageGroup.Get()) g->Close();
}

// Covers a menu destroyed while showing; after a normal close the flags turn this second pass into
// a no-op.
void MenuUI::OnDestory() {
    OnClose();
}

void MenuUI::ShowLevel() {
    // The one-argument form fills only the "关卡{0}" label, not the current and next number labels.
    if (LevelProgress* p = lvPro.Get()) p->SetValue(LevelManager::Instance().CurrentLevel());
}

void MenuUI::RefreshFollow() {
    // The follow entry is never offered.
    if (UIButton* b = Btn_Pellu.Get()) b->gameObject()->SetActive(false);
}

// Starts no level itself: it closes the menu and hands over to StartGameAwardUI.
void MenuUI::OnClickStart() {
    UIManager::Instance().CloseGameUI(NAME);
    UIManager::Instance().ShowGameUI("StartGameAwardUI", {});
}

// ---- registration ----------------------------------------------------------------------

void RegisterMenuTypes() {
    // Gives the enum values their text names, ahead of UpgradeGroup, whose GroupType field has
    // this type.
    EnumNames<EUpgradeGroupType>::Set(
        {{"FireRate", EUpgradeGroupType::FireRate}, {"Damage", EUpgradeGroupType::Damage}});
    TypeRegistry::Component<UpgradeGroup>("UpgradeGroup", &UpgradeGroup::Reflect);
    TypeRegistry::Component<Random2BtnPos>(
        "Random2BtnPos", [](TypeBuilder<Random2BtnPos>& t) { t.Field("Btns", &Random2BtnPos::Btns); });
    TypeRegistry::Component<MoreGameBtn>("MoreGameBtn");
    TypeRegistry::Component<LevelProgress>("LevelProgress", [](TypeBuilder<LevelProgress>& t) {
        t.Field("textCurLevel", &LevelProgress::textCurLevel)
            .Field("textNextLevel", &LevelProgress::textNextLevel)
            .Field("textLevel", &LevelProgress::textLevel)
            .Field("strLevel", &LevelProgress::strLevel);
    });
}
