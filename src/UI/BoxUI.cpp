/*
 * Runs a pop-up where the player taps closed boxes for prizes. OnInitialize binds the widgets and
 * makes the boxes once; each showing then starts in ResetShow, which sets the openings, shuffles
 * the offer buttons, fills the boxes and draws the best prize. A tap goes from BoxItem::OnClick
 * through the stored OnChoose to OnChoosePos, which pays out and spends an opening through
 * CurOpenTime. CurOpenTime alone decides when the video offer or the final close appears. The
 * counters in PlayerData carry progress from one showing to the next.
 */
#include "UI/BoxUI.h"

#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Platform/UI/RectTransform.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "UI/HintManager.h"
#include "UI/LivePanel.h"
#include "UI/UIManager.h"

#include <algorithm>

// ---- BoxItem ---------------------------------------------------------------------------

void BoxItem::Awake() {
    if (UIButton* b = BtnChoose.Get()) b->onClick.AddListener([this] { OnClick(); }, this);
}

void BoxItem::OnClick() {
    // An opened box ignores further taps; OnChoosePos tests the same flag again for callers that
    // bypass the button.
    if (isopend) return;
    if (OnChoose) OnChoose(this);
}

// Prepares the prize while the box is closed, so opening it later only has to switch objects in
// ShowState.
void BoxItem::SetValue(int num, const std::string& spr, std::function<void(BoxItem*)> chooseFunc) {
    Num = num;
    OnChoose = std::move(chooseFunc);
    ShowAward(spr, 2, std::to_string(num));
    ShowState(false);
}

void BoxItem::ShowAward(const std::string& spr, float scale, const std::string& label) {
    if (Image* i = ImgAward.Get()) {
        i->SetSprite(spr);
        // Must follow SetSprite, because the native size is that of the current picture; the scale
        // then multiplies it.
        i->SetNativeSize();
        i->transform()->SetLocalScale(Vector3(scale, scale, scale));
    }
    if (UIText* t = TextAward.Get()) t->SetText(label);
}

void BoxItem::ShowState(bool state) {
    // The flag and the two objects change together: exactly one of package and prize is meant to
    // be visible.
    isopend = state;
    if (GameObject* g = ObjRedPackage.Get()) g->SetActive(!state);
    if (GameObject* g = ObjAward.Get()) g->SetActive(state);
}

// Lists only the references that come from the template; isopend, Num and OnChoose are set at run
// time by SetValue and ShowState.
void BoxItem::Reflect(TypeBuilder<BoxItem>& t) {
    t.Field("BtnChoose", &BoxItem::BtnChoose)
        .Field("ObjRedPackage", &BoxItem::ObjRedPackage)
        .Field("ObjAward", &BoxItem::ObjAward)
        .Field("ImgAward", &BoxItem::ImgAward)
        .Field("TextAward", &BoxItem::TextAward);
}

// ---- BoxUI -----------------------------------------------------------------------------

void BoxUIBase::OnInitialize(Transform* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Txt_TextOpenTimes = FindWidget<UIText>(uiRoot, "Content/BG/TextTimes/TextOpenTimes");
    Gobj_Item = FindObject(uiRoot, "Content/BG/BoxParent/Item");
    Txt_Text = FindWidget<UIText>(uiRoot, "Content/BG/BoxParent/Item/Award/Text");
    Btn_BGClose = FindWidget<UIButton>(uiRoot, "Content/BG/BGClose");
    Gobj_Pos1 = FindObject(uiRoot, "Content/Btn/Pos1");
    Gobj_Pos2 = FindObject(uiRoot, "Content/Btn/Pos2");
    Gobj_Pos3 = FindObject(uiRoot, "Content/Btn/Pos3");
    Btn_BtnOne = FindWidget<UIButton>(uiRoot, "Content/Btn/BtnOne");
    Btn_BtnThree = FindWidget<UIButton>(uiRoot, "Content/Btn/BtnThree");
    Btn_BtnClose = FindWidget<UIButton>(uiRoot, "Content/Btn/BtnClose");
    Gobj_PosEnd = FindObject(uiRoot, "Content/Btn/PosEnd");
    Btn_BtnCloseEnd = FindWidget<UIButton>(uiRoot, "Content/Btn/BtnCloseEnd");
    Img_ImgBest = FindWidget<Image>(uiRoot, "Content/Best/ImgBest");
    Img_SpriteBig = FindWidget<Image>(uiRoot, "Content/SpriteBig");
    Img_SpriteNomal = FindWidget<Image>(uiRoot, "Content/SpriteNomal");
}

// Clamps the index, so a count past the table keeps using its last entry: with three entries, 7
// reads index 2 and -1 reads index 0. The table must not be empty, or the clamp bounds would
// cross.
int BoxUI::BestAwardNeed(int bestCount) {
    const size_t i =
        static_cast<size_t>(std::clamp(bestCount, 0, static_cast<int>(Const::BoxBestAwardCount.size()) - 1));
    return Const::BoxBestAwardCount[i];
}

void BoxUI::OnInitialize(Transform* uiRoot) {
    BoxUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    // Captures nothing and closes by name, so one lambda serves all three close buttons.
    const auto close = [] { UIManager::Instance().CloseGameUI(NAME); };
    for (UIButton* b : {Btn_BGClose.Get(), Btn_BtnCloseEnd.Get(), Btn_BtnClose.Get()})
        if (b) b->onClick.AddListener(close, owner);
    if (UIButton* b = Btn_BtnOne.Get())
        b->onClick.AddListener([this] { OnOfferAd(Const::AD_BOX_ONE, 1); }, owner);
    if (UIButton* b = Btn_BtnThree.Get())
        b->onClick.AddListener([this] { OnOfferAd(Const::AD_BOX_THREE, 3); }, owner);
    BtnPos = {Gobj_Pos1, Gobj_Pos2, Gobj_Pos3};
    boxitem.clear();
    GameObject* item = Gobj_Item.Get();
    // Without a usable template boxitem stays empty, and the loops over it in LayOutBoxes and
    // ResetShow simply do nothing.
    if (!item || !item->GetComponent<BoxItem>()) {
        Log::Error("[UI] BoxUI: \"Content/BG/BoxParent/Item\" is not a box");
        return;
    }
    item->SetActive(false); // the template; the nine boxes are its copies
    for (int i = 0; i < BoxCount; ++i) {
        GameObject* copy = Resources::Instantiate(item, item->transform()->parent());
        if (!copy) continue;
        copy->name = "Box" + std::to_string(i + 1);
        // The template was switched off before copying, so a copy has to be switched on itself.
        copy->SetActive(true);
        boxitem.emplace_back(copy->GetComponent<BoxItem>());
    }
    LayOutBoxes();
}

void BoxUI::LayOutBoxes() {
    // Three rows of three around the parent's centre, a box's size plus a gap apart.
    auto* rt = Gobj_Item ? Gobj_Item->GetComponent<RectTransform>() : nullptr;
    // Without a RectTransform on the template a box counts as 200 x 200, which makes the step 240
    // both ways.
    const Vector2 size = rt ? rt->sizeDelta() : Vector2(200, 200);
    const Vector2 step(size.x + 40, size.y + 40);
    for (size_t i = 0; i < boxitem.size(); ++i) {
        BoxItem* box = boxitem[i].Get();
        auto* r = box ? box->GetComponent<RectTransform>() : nullptr;
        if (!r) continue;
        // Index 5 gives row 1, column 2, so x is +1 step and y is 0; index 0 gives -1 step and +1
        // step. A skipped box leaves its cell empty, since the index still advances.
        const int row = static_cast<int>(i) / 3, col = static_cast<int>(i) % 3;
        r->SetAnchoredPosition(
            Vector2(static_cast<float>(col - 1) * step.x, static_cast<float>(1 - row) * step.y));
    }
}

void BoxUI::OnShow(const UIParams& /*paras*/) {
    ResetShow();
}

// The only place that changes _opentimes. The first time it reaches 0 in a showing, canSeeAd is
// used up and the offer appears; the next time, the final close appears instead. Example: 2
// openings are spent, the offer appears, a video adds 3, and spending those brings up
// Btn_BtnCloseEnd.
void BoxUI::CurOpenTime(int v) {
    _opentimes = v;
    if (v == 0) {
        if (canSeeAd) {
            canSeeAd = false;
            ShowOffer(true);
        } else if (GameObject* g = Btn_BtnCloseEnd ? Btn_BtnCloseEnd->gameObject() : nullptr) {
            g->SetActive(true);
        }
    }
    if (UIText* t = Txt_TextOpenTimes.Get()) t->SetText(std::to_string(v));
}

void BoxUI::ShowOffer(bool show) {
    for (UIButton* b : {Btn_BtnOne.Get(), Btn_BtnThree.Get(), Btn_BtnClose.Get()})
        if (b) b->gameObject()->SetActive(show);
}

// Order matters at the start: the final close is hidden and canSeeAd set before CurOpenTime reads
// the flag.
void BoxUI::ResetShow() {
    if (UIButton* b = Btn_BtnCloseEnd.Get()) b->gameObject()->SetActive(false);
    canSeeAd = true;
    // The upper bound is exclusive, so this gives 1 to 3 and cannot trigger the zero branch.
    CurOpenTime(Random::Range(1, 4));

    // The three offer buttons trade places, so the close is not always in one spot.
    std::vector<UIButton*> offer = {Btn_BtnOne.Get(), Btn_BtnThree.Get(), Btn_BtnClose.Get()};
    // A Fisher-Yates shuffle: slot i swaps with a slot from i to the end, so for three buttons j
    // comes from 0-2, then 1-2, then 2.
    for (size_t i = 0; i < offer.size(); ++i) {
        const size_t j =
            i + static_cast<size_t>(CommonFunction::Random().Range(0, static_cast<int>(offer.size() - i)));
        std::swap(offer[i], offer[j]);
    }
    // Positions are read from separate marker objects, so moving one button does not disturb the
    // place meant for another.
    for (size_t i = 0; i < offer.size() && i < BtnPos.size(); ++i) {
        GameObject* pos = BtnPos[i].Get();
        if (offer[i] && pos) offer[i]->transform()->SetPosition(pos->transform()->position());
    }
    // Hides the offer that an earlier showing may have left visible; CurOpenTime brings it back at
    // 0 openings.
    ShowOffer(false);

    const std::string normal = Img_SpriteNomal ? Img_SpriteNomal->sprite() : std::string();
    for (const auto& ref : boxitem)
        if (BoxItem* box = ref.Get()) {
            // Drawn separately for each box, so several boxes may hold the same amount.
            const int k = CommonFunction::Random().Range(0, static_cast<int>(Const::Box_Award_Nomal.size()));
            box->SetValue(Const::Box_Award_Nomal[static_cast<size_t>(k)], normal, [](BoxItem* chosen) {
                // The panel is looked up when the box is tapped, so the stored callback holds no
                // pointer to it.
                if (BoxUI* panel = LivePanel<BoxUI>()) panel->OnChoosePos(chosen);
            });
        }

    std::vector<int> items;
    SkinManager::Instance().GetLockData(items, Config::EShopType::Other, false);
    // Null means the best prize is coins. Both the picture below and the payout in OnChoosePos
    // branch on this pointer, so they must see the same value.
    bestSkinData = nullptr;
    if (!items.empty())
        bestSkinData = ConfigManger::Instance().GetData<Config::ShopData>(static_cast<uint32_t>(
            items[static_cast<size_t>(Random::Range(0, static_cast<int>(items.size())))]));
    if (Image* best = Img_ImgBest.Get()) {
        const std::string big = Img_SpriteBig ? Img_SpriteBig->sprite() : std::string();
        best->SetSprite(bestSkinData ? "Image/" + bestSkinData->Icon : big);
        best->SetNativeSize();
        // An item icon is shown at natural size and the coin picture doubled, the same scales
        // OnChoosePos passes to ShowAward.
        const float scale = bestSkinData ? 1.0f : 2.0f;
        best->transform()->SetLocalScale(Vector3(scale, scale, scale));
    }
    BestAwardNeedCount = BestAwardNeed(PlayerData::Instance().BoxBestCount);
}

void BoxUI::OnChoosePos(BoxItem* box) {
    if (!box || box->isopend) return;
    if (_opentimes <= 0) {
        HintManager::Instance().ShowHint(TipNoOpenings);
        return;
    }
    PlayerData& pd = PlayerData::Instance();
    // Counted before the comparison, so the opening that reaches the threshold wins: with a need
    // of 50, a count of 49 becomes 50, and 50 < 50 is false.
    pd.OpenBoxCount.ChangeValue(1);
    // Spending the last opening passes 0 here, so the offer or the final close comes up within
    // this same tap.
    CurOpenTime(_opentimes - 1);
    if (pd.OpenBoxCount < BestAwardNeedCount) {
        // SetValue already put this amount and picture on the box, so only the coins need paying.
        pd.ChangeCoin(box->Num, false);
    } else {
        if (bestSkinData) {
            // Replaces the coin picture and amount prepared by SetValue; an item has no amount,
            // hence the empty label.
            box->ShowAward("Image/" + bestSkinData->Icon, 1, "");
            SkinManager::Instance().SetUnlock(bestSkinData->ID);
        } else {
            box->ShowAward(Img_SpriteBig ? Img_SpriteBig->sprite() : std::string(), 2,
                           std::to_string(Const::Box_AwardBest));
            pd.ChangeCoin(Const::Box_AwardBest, false);
        }
        // Restarts the count towards the next best prize. BoxBestCount has to rise before the new
        // threshold is read from it.
        pd.OpenBoxCount.SetValue(0);
        pd.BoxBestCount.ChangeValue(1);
        BestAwardNeedCount = BestAwardNeed(pd.BoxBestCount);
    }
    // Comes last, so the box is revealed with its final prize; it also sets isopend, which blocks
    // a second payout.
    box->ShowState(true);
}

void BoxUI::OnOfferAd(std::string_view placement, int more) {
    // The video ends later, when the panel may be gone, so the callback keeps a handle and checks
    // it instead of capturing this.
    GameADManager::Instance()->PlayAwardVideo(placement, [self = Handle(this), more](const std::string&) {
        if (BoxUI* panel = self.Get()) panel->OnAdOpenings(more);
    });
}

// Takes down the offer, including its close button, and adds the openings: 0 + 3 gives 3. canSeeAd
// stays false, so no second offer follows in this showing.
void BoxUI::OnAdOpenings(int more) {
    ShowOffer(false);
    CurOpenTime(_opentimes + more);
}

// Covers the box widget only; the panel class is registered separately in RegisterDailyUIClasses.
void RegisterBoxTypes() {
    TypeRegistry::Component<BoxItem>("BoxItem", &BoxItem::Reflect);
}
