/*
 * Fills the shop page from the config records and keeps its widgets in step with the chosen record
 * and the skin manager. OnInitialize binds the widgets and sorts the records by tab, so it has to
 * run before OnShow, which builds the list. UpdateList reuses item, page and dot widgets from
 * earlier tabs, creates the ones it lacks and passes the first record to ChooseSkin. From there
 * curChooseSkin is the shared state: the buttons, the selection frame and the buy and equip
 * actions read it. Actions that change ownership or equipment end in RefreshItems and
 * UpdateSkinBtnState, so that items and buttons agree.
 */
#include "UI/ShopUI.h"

#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Balance/TextFormat.h"
#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Level/LevelManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/TypeRegistry.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Shell/Scheduler.h"
#include "UI/FlyCoinUI.h"
#include "UI/GameBaseUI.h"
#include "UI/HintManager.h"
#include "UI/PageView_Horizontal.h"
#include "UI/ShopSkinCamera.h"
#include "UI/UIManager.h"

#include <algorithm>

using Extend::Event::MakeCallback;

namespace {
constexpr int kFreeCoinFlight = 10; // coin pictures flying for the free coins

void SetActive(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.Get()) g->SetActive(on);
}
// For a widget the object carrying it is switched. A Ref<GameObject> fits this template too, but
// the plain overload above is preferred for it. Both do nothing on an empty handle.
template <class T> void SetActive(const Ref<T>& c, bool on) {
    if (T* w = c.Get()) w->gameObject()->SetActive(on);
}
} // namespace

// ---- SkinItem / ShopGroupItem ----------------------------------------------------------

void SkinItem::SetData(const Config::ShopData* data, std::function<void(const Config::ShopData*)> onChoose) {
    shopData = data;
    OnChooseFunc = std::move(onChoose);
    if (data) {
        // With a null record the two types keep their former values, so they mean something only
        // while shopData is set.
        togType = data->ShopTogType;
        buyType = data->ShopType;
    }
    if (Image* icon = ImgIcon.Get()) {
        // A record without a picture shows an empty frame.
        const std::string sprite = data ? CommonFunction::GetSprite(data->Icon) : std::string();
        icon->SetSprite(sprite);
        icon->gameObject()->SetActive(!sprite.empty());
    }
    // Widgets are reused for other records, so the listener is added on the first call only; a
    // second one would run the choice twice per tap. It reads OnChooseFunc and shopData at the
    // time of the tap and therefore reports the record the widget holds then.
    if (!_wired)
        if (UIButton* b = BtnChoose.Get()) {
            b->SetCDTimer(0); // choosing is instant and harmless
            b->onClick.AddListener(
                [this] {
                    if (OnChooseFunc) OnChooseFunc(shopData);
                },
                this);
        }
    _wired = true;
}

void SkinItem::UpdateState(const SkinItemLook& look, int level) {
    // UpdateList clears the record of widgets the current tab does not need; they have no state to
    // draw.
    if (!shopData) return;
    SkinManager& skins = SkinManager::Instance();
    const bool owned = skins.IsUnlock(shopData->ID);
    // The badge stays up to and including UnlockLevel: with UnlockLevel 5 it shows at level 5 and
    // is gone at level 6. This is the exact opposite of `reached` in UpdateSkinBtnState, and the
    // two must change together. An owned item has no badge at any level.
    if (GameObject* lock = ObjLock.Get()) lock->SetActive(!owned && shopData->UnlockLevel >= level);
    // Equipped is tested first because an equipped item is normally owned as well and would
    // otherwise get the plain unlocked frame.
    if (Image* bg = ImgBG.Get())
        bg->SetSprite(skins.IsEquip(shopData->ID) ? look.Spr_Equip : owned ? look.Spr_Unlock : look.Spr_Lock);
    if (Image* icon = ImgIcon.Get()) icon->color = owned ? look.color_unlock : look.color_lock;
}

// shopData, OnChooseFunc and the two types are left out, since SetData supplies them at run time.
void SkinItem::Reflect(TypeBuilder<SkinItem>& t) {
    t.Field("BtnChoose", &SkinItem::BtnChoose)
        .Field("ImgBG", &SkinItem::ImgBG)
        .Field("ImgIcon", &SkinItem::ImgIcon)
        .Field("ObjLock", &SkinItem::ObjLock);
}

void ShopGroupItem::Arrange() {
    RectTransform* parent = RT_ItemParent.Get();
    if (!parent) return;
    std::vector<RectTransform*> items;
    // Inactive children take no cell, so leftover items hidden by UpdateList leave no gaps in the
    // grid.
    for (int i = 0, n = parent->transform()->childCount(); i < n; ++i) {
        GameObject* c = parent->transform()->GetChild(i)->gameObject();
        if (auto* rt = c->GetComponent<RectTransform>(); rt && c->activeSelf()) items.push_back(rt);
    }
    // A column count of zero or less would break the divisions below, so it counts as one.
    const int cols = std::max(columns, 1);
    // Rounds up: 4 items in 3 columns give (4 + 2) / 3 = 2 rows.
    const int rows = (static_cast<int>(items.size()) + cols - 1) / cols;
    // The step is the distance between the centres of neighbouring cells: 300 + 30 = 330 with the
    // default sizes.
    const float stepX = cellSize.x + spacing.x, stepY = cellSize.y + spacing.y;
    for (size_t i = 0; i < items.size(); ++i) {
        const int row = static_cast<int>(i) / cols, col = static_cast<int>(i) % cols;
        // Full rows are centred on the page; the last, shorter row starts at the left column.
        const float x = (static_cast<float>(col) - static_cast<float>(cols - 1) * 0.5f) * stepX;
        // Row 0 is the highest, as y grows upwards. With 6 items, 3 columns and a step of 330, x
        // takes the values -330, 0 and 330, and the two rows lie at 165 and -165.
        const float y = (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * stepY;
        // Both anchors sit at the parent's centre, so the offsets computed above are measured from
        // there and the size delta is the full cell size.
        items[i]->SetAnchorMin({0.5f, 0.5f});
        items[i]->SetAnchorMax({0.5f, 0.5f});
        items[i]->SetSizeDelta(cellSize);
        items[i]->SetAnchoredPosition({x, y});
    }
}

void ShopGroupItem::Reflect(TypeBuilder<ShopGroupItem>& t) {
    t.Field("RT_ItemParent", &ShopGroupItem::RT_ItemParent)
        .Field("columns", &ShopGroupItem::columns)
        .Field("cellSize", &ShopGroupItem::cellSize)
        .Field("spacing", &ShopGroupItem::spacing);
}

// ---- binding ---------------------------------------------------------------------------

void ShopUIBase::OnInitialize(Transform* uiRoot) {
    // The paths below are a contract with the page's object tree: a node renamed or moved there
    // needs the same change here.
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_PreviewIcon = FindObject(uiRoot, "Content/Preview/PreviewIcon");
    Gobj_Default = FindObject(uiRoot, "Content/Preview/PreviewIcon/Default");
    Gobj_ShopSkinModel = FindObject(uiRoot, "Content/Preview/PreviewIcon/CameraShop/ShopSkinModel");
    Gobj_PeopleParent =
        FindObject(uiRoot, "Content/Preview/PreviewIcon/CameraShop/ShopSkinModel/PeopleParent");
    Gobj_GunParent = FindObject(uiRoot, "Content/Preview/PreviewIcon/CameraShop/ShopSkinModel/GunParent");
    Tog_Weapon = FindWidget<Toggle>(uiRoot, "Content/Toggle/Weapon");
    Tog_Skin = FindWidget<Toggle>(uiRoot, "Content/Toggle/Skin");
    Tog_Special = FindWidget<Toggle>(uiRoot, "Content/Toggle/Special");
    Gobj_ScrollView = FindObject(uiRoot, "Content/SkinGroup/ScrollView");
    Gobj_SkinItem = FindObject(uiRoot, "Content/SkinGroup/ScrollView/Viewport/SkinItem");
    Gobj_GroupItem = FindObject(uiRoot, "Content/SkinGroup/ScrollView/Viewport/GroupItem");
    Gobj_ContentGroup = FindObject(uiRoot, "Content/SkinGroup/ScrollView/Viewport/ContentGroup");
    Btn_BtnBuy = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/Btn/BtnBuy");
    Txt_BtnBuy_TextBuyCoinNum = FindWidget<UIText>(uiRoot, "Content/SkinGroup/Btn/BtnBuy/TextBuyCoinNum");
    Btn_BtnBuyAD = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/Btn/BtnBuyAD");
    Btn_BtnCoinAD = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/Btn/BtnCoinAD");
    Txt_BtnCoinAD_TextFreeCoinNum =
        FindWidget<UIText>(uiRoot, "Content/SkinGroup/Btn/BtnCoinAD/TextFreeCoinNum");
    Btn_BtnUnload = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/Btn/BtnUnload");
    Btn_BtnEquip = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/Btn/BtnEquip");
    Txt_TextDes = FindWidget<UIText>(uiRoot, "Content/SkinGroup/TextDes");
    Gobj_PageItem = FindObject(uiRoot, "Content/SkinGroup/Page/PageItem");
    Gobj_PageParent = FindObject(uiRoot, "Content/SkinGroup/Page/PageParent");
    Btn_BtnLast = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/BtnLast");
    Btn_BtnNext = FindWidget<UIButton>(uiRoot, "Content/SkinGroup/BtnNext");
    Img_ImgLock = FindWidget<Image>(uiRoot, "Content/Sprite/ImgLock");
    Img_ImgUnlock = FindWidget<Image>(uiRoot, "Content/Sprite/ImgUnlock");
    Img_ImgEquip = FindWidget<Image>(uiRoot, "Content/Sprite/ImgEquip");
    Gobj_Choose = FindObject(uiRoot, "Content/Choose");
    Btn_Close = FindWidget<UIButton>(uiRoot, "Close");
}

// ---- ShopUI ----------------------------------------------------------------------------

void ShopUI::OnInitialize(Transform* uiRoot) {
    ShopUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    // A button the page lacks is skipped, and the rest of the shop still gets wired.
    auto wire = [owner](const Ref<UIButton>& button, std::function<void()> action) {
        if (UIButton* b = button.Get()) b->onClick.AddListener(std::move(action), owner);
    };
    wire(Btn_Close, [] { UIManager::Instance().CloseGameUI(NAME); });
    wire(Btn_BtnBuy, [this] { BuyWithCoins(); });
    wire(Btn_BtnBuyAD, [this] { BuyWithVideo(); });
    // The arrows just ask the page view to move. ContentIndex changes later, in OnPageMoveEnd, so
    // the bounds are checked against the last page that was reached.
    wire(Btn_BtnLast, [this] {
        if (PageView_Horizontal* pv = PageView_Content.Get(); pv && ContentIndex > 0)
            pv->SetPageTo(ContentIndex - 1, true);
    });
    wire(Btn_BtnNext, [this] {
        // Pages count from zero: with GroupNum 3 the last index is 2, and from there the test 2 <
        // 2 stops a further step.
        if (PageView_Horizontal* pv = PageView_Content.Get(); pv && ContentIndex < GroupNum - 1)
            pv->SetPageTo(ContentIndex + 1, true);
    });
    wire(Btn_BtnCoinAD, [this] { FreeCoins(); });
    wire(Btn_BtnEquip, [this] { Equip(); });
    wire(Btn_BtnUnload, [this] { Unload(); });
    // Changing tabs can switch one toggle off and another on. Only the one going on selects a tab,
    // so the list is not rebuilt for the one going off.
    auto tab = [this, owner](const Ref<Toggle>& toggle, Config::EShopTogType type) {
        if (Toggle* t = toggle.Get())
            t->onValueChanged.AddListener(
                [this, type](bool on) {
                    if (on) SelectTab(type);
                },
                owner);
    };
    tab(Tog_Weapon, Config::EShopTogType::Weapon);
    tab(Tog_Skin, Config::EShopTogType::Skin);
    tab(Tog_Special, Config::EShopTogType::Special);

    if (owner) animShopUI = owner->GetComponent<Animator>();
    if (GameObject* sv = Gobj_ScrollView.Get()) PageView_Content = sv->GetComponent<PageView_Horizontal>();
    if (!PageView_Content)
        Log::Error("[UI] ShopUI: \"Content/SkinGroup/ScrollView\" has no PageView_Horizontal");
    // The camera component sits on the parent of ShopSkinModel, the CameraShop node in the bound
    // path, so it is reached one step up.
    if (GameObject* stage = Gobj_ShopSkinModel.Get())
        if (Transform* cam = stage->transform()->parent())
            shopSkinCamera = cam->gameObject()->GetComponent<ShopSkinCamera>();
    if (!shopSkinCamera) Log::Error("[UI] ShopUI: the preview has no ShopSkinCamera");
    // The frame pictures are read from three sample images in the page, so they can be exchanged
    // there without touching the code.
    if (Image* i = Img_ImgLock.Get()) look.Spr_Lock = i->sprite();
    if (Image* i = Img_ImgUnlock.Get()) look.Spr_Unlock = i->sprite();
    if (Image* i = Img_ImgEquip.Get()) look.Spr_Equip = i->sprite();
    // The item, page and dot templates are cloned, never shown themselves.
    SetActive(Gobj_SkinItem, false);
    SetActive(Gobj_GroupItem, false);
    SetActive(Gobj_PageItem, false);

    // The lists hold pointers to the config's own records, not copies, so those records must
    // outlive the shop. Clearing first keeps a repeated initialization from listing items twice.
    weaponsDataList.clear();
    skinsDataList.clear();
    specialDataList.clear();
    if (auto* list = ConfigManger::Instance().GetDataList<Config::ShopData>())
        for (const Config::ShopData* r : *list) {
            switch (r->ShopTogType) {
            case Config::EShopTogType::Weapon:
                weaponsDataList.push_back(r);
                break;
            case Config::EShopTogType::Skin:
                skinsDataList.push_back(r);
                break;
            case Config::EShopTogType::Special:
                specialDataList.push_back(r);
                break;
            }
        }
    if (UIText* t = Txt_BtnCoinAD_TextFreeCoinNum.Get())
        t->SetText(TextFormat::Format("+{0}", static_cast<long long>(Const::AdFreeCoin)));
}

void ShopUI::OnShow(const UIParams&) {
    // The flag keeps a second OnShow without a close in between from registering the handler
    // again, which would run it twice per message.
    if (!_listening)
        MessageCenter::AddListener(MessageID::CHANGE_SKIN, MakeCallback<&ShopUI::OnChangeSkin>(this));
    _listening = true;
    // The tab kept from the last opening shows its toggle on.
    const Ref<Toggle>& current = curShopTogType == Config::EShopTogType::Skin      ? Tog_Skin
                                 : curShopTogType == Config::EShopTogType::Special ? Tog_Special
                                                                                   : Tog_Weapon;
    if (Toggle* t = current.Get()) t->SetIsOn(true, false);
    // `current` is a reference to one of the three members, so comparing addresses is enough to
    // leave out the toggle just switched on.
    for (const Ref<Toggle>* other : {&Tog_Weapon, &Tog_Skin, &Tog_Special})
        if (Toggle* t = other->Get(); t && other != &current) t->SetIsOn(false, false);
    // The list is rebuilt on each opening: the tab is remembered, but the selection goes back to
    // its first record.
    UpdateList();
    UIManager& ui = UIManager::Instance();
    ui.CloseGameUI("MenuUI");
    // The coin counter stays in view over the shop (buying, free coins flying to it).
    if (ui.IsTheUIShowing("GameBaseUI")) ui.ShowGameUI("GameBaseUI");
}

void ShopUI::OnClose() {
    if (_listening)
        MessageCenter::RemoveListener(MessageID::CHANGE_SKIN, MakeCallback<&ShopUI::OnChangeSkin>(this));
    _listening = false;
    // Brings back the menu that OnShow closed.
    UIManager::Instance().ShowGameUI("MenuUI");
}

void ShopUI::OnDestory() {
    // The page can be destroyed without OnClose having run. The flag tells whether the handler is
    // still registered, and it must not stay behind bound to a dead object.
    if (_listening)
        MessageCenter::RemoveListener(MessageID::CHANGE_SKIN, MakeCallback<&ShopUI::OnChangeSkin>(this));
    _listening = false;
    // The close timer is bound to this object as well, so a pending one is removed before the
    // object goes.
    Scheduler::Instance().RemoveTimer(MakeCallback<&ShopUI::FinishClose>(this));
}

void ShopUI::DoCloseAnimation(std::function<void()> callback) {
    // The animation is optional. The timer below runs with or without it, so the close callback
    // comes after CLOSE_TIME in both cases.
    if (Animator* a = animShopUI.Get(); a && a->HasState("Close")) a->Play("Close");
    _closeCallback = std::move(callback);
    Scheduler::Instance().AddTimer(CLOSE_TIME, false, MakeCallback<&ShopUI::FinishClose>(this));
}

void ShopUI::FinishClose() {
    // The callback is moved out before it runs, so the member is already free if the callback
    // closes the shop for good or starts another close. A moved-from std::function has no
    // specified content, hence the explicit null.
    auto callback = std::move(_closeCallback);
    _closeCallback = nullptr;
    if (callback) callback();
}

const std::vector<const Config::ShopData*>& ShopUI::CurrentList() const {
    switch (curShopTogType) {
    case Config::EShopTogType::Skin:
        return skinsDataList;
    case Config::EShopTogType::Special:
        return specialDataList;
    case Config::EShopTogType::Weapon:
        break;
    }
    // Weapon arrives here through its break, and so would a value outside the three cases, which
    // makes weapons the fallback tab.
    return weaponsDataList;
}

void ShopUI::SelectTab(Config::EShopTogType type) {
    curShopTogType = type;
    UpdateList();
}

void ShopUI::UpdateList() {
    const auto& records = CurrentList();
    GameObject* itemTemplate = Gobj_SkinItem.Get();
    Transform* itemHome = itemTemplate ? itemTemplate->transform()->parent() : nullptr;
    // 1. One item widget per record.
    for (size_t i = 0; i < records.size(); ++i) {
        // The index can exceed the stored widgets by one at most, so a single append is enough. A
        // failed clone is stored as an empty handle, which keeps the index of a widget equal to
        // the index of its record.
        if (i == skinList.size()) {
            GameObject* go = CommonFunction::CreateChildObject(itemTemplate, itemHome);
            skinList.emplace_back(go ? go->GetComponent<SkinItem>() : nullptr);
        }
        SkinItem* item = skinList[i].Get();
        if (!item) continue;
        // Each rebuild gives the widget its new record; the tap listener added earlier picks it
        // up.
        item->SetData(records[i], [this](const Config::ShopData* d) { ChooseSkin(d); });
        // Named after their record, so scripts and tests can tap an item by its id.
        item->gameObject()->name = "Item" + std::to_string(records[i]->ID);
        item->gameObject()->SetActive(true);
    }
    // Going from a tab of 13 records to one of 4 leaves widgets 4 to 12 over. They are hidden for
    // later use, and their record is cleared so that they cannot match the selection.
    for (size_t i = records.size(); i < skinList.size(); ++i)
        if (SkinItem* item = skinList[i].Get()) {
            item->gameObject()->SetActive(false);
            item->shopData = nullptr;
        }

    // 2. Pages of six and their dots.
    const int count = static_cast<int>(records.size());
    // Rounds up: 13 records give (13 + 5) / 6 = 3 pages, and no records give 0.
    GroupNum = (count + SKIN_ONEPAGENUM - 1) / SKIN_ONEPAGENUM;
    GameObject* strip = Gobj_ContentGroup.Get();
    auto* stripRect = strip ? strip->GetComponent<RectTransform>() : nullptr;
    auto* viewRect = Gobj_ScrollView ? Gobj_ScrollView->GetComponent<RectTransform>() : nullptr;
    const Rect view = viewRect ? viewRect->rect() : Rect{};
    for (int p = 0; p < GroupNum; ++p) {
        // Pages and dots grow the same way as the items: they are appended when first needed and
        // kept for later tabs.
        if (p == static_cast<int>(allGroup.size())) {
            GameObject* go =
                CommonFunction::CreateChildObject(Gobj_GroupItem.Get(), strip ? strip->transform() : nullptr);
            allGroup.emplace_back(go ? go->GetComponent<ShopGroupItem>() : nullptr);
        }
        if (p == static_cast<int>(allPage.size())) {
            GameObject* go = CommonFunction::CreateChildObject(
                Gobj_PageItem.Get(), Gobj_PageParent ? Gobj_PageParent->transform() : nullptr);
            allPage.emplace_back(go ? go->GetComponent<Toggle>() : nullptr);
        }
        if (Toggle* dot = allPage[static_cast<size_t>(p)].Get())
            dot->gameObject()->name = "Dot" + std::to_string(p);
        ShopGroupItem* page = allGroup[static_cast<size_t>(p)].Get();
        if (!page) continue;
        page->gameObject()->name = "Page" + std::to_string(p);
        page->gameObject()->SetActive(true);
        if (auto* rt = page->GetComponent<RectTransform>()) {
            // Side by side along the strip, one view wide each.
            rt->SetAnchorMin({0, 0.5f});
            rt->SetAnchorMax({0, 0.5f});
            rt->SetPivot({0, 0.5f});
            rt->SetSizeDelta({view.width, view.height});
            // The pivot is the left edge, so page 2 of a view 900 wide starts at x = 1800.
            rt->SetAnchoredPosition({view.width * static_cast<float>(p), 0});
        }
        // A page template without its own item parent takes the items directly.
        Transform* parent = page->RT_ItemParent ? page->RT_ItemParent->transform() : page->transform();
        // With 13 records page 2 covers indexes 12 to 17, cut to 12 by the count. Item i belongs
        // to page i / 6 in each tab, so a reused item returns to the page it was on.
        for (int i = p * SKIN_ONEPAGENUM; i < std::min(count, (p + 1) * SKIN_ONEPAGENUM); ++i)
            if (SkinItem* item = skinList[static_cast<size_t>(i)].Get())
                item->transform()->SetParent(parent, false);
        // Has to follow the activation and parenting above, because Arrange looks at the active
        // children the page has at that moment.
        page->Arrange();
    }
    // Pages beyond the current tab's count stay in the list, hidden.
    for (size_t p = static_cast<size_t>(GroupNum); p < allGroup.size(); ++p)
        SetActive(allGroup[p], false);
    // The width of the dot template sets the spacing; 40 stands in when the template has no rect.
    float dotWidth = 40;
    if (GameObject* t = Gobj_PageItem.Get())
        if (auto* rt = t->GetComponent<RectTransform>()) dotWidth = rt->sizeDelta().x;
    for (size_t p = 0; p < allPage.size(); ++p) {
        Toggle* dot = allPage[p].Get();
        if (!dot) continue;
        // A single page needs no dots, and dots left from a longer tab are hidden here too.
        const bool shown = GroupNum > 1 && static_cast<int>(p) < GroupNum;
        dot->gameObject()->SetActive(shown);
        // The row is centred on its parent: 3 dots of width 40 are 40 * 1.6 = 64 apart, at -64, 0
        // and 64.
        if (auto* rt = dot->GetComponent<RectTransform>())
            rt->SetAnchoredPosition(
                {(static_cast<float>(p) - static_cast<float>(GroupNum - 1) * 0.5f) * dotWidth * 1.6f, 0});
    }

    // 3. The page view starts on the first page; the page update then sets dots and arrows.
    ContentIndex = -1;
    if (PageView_Horizontal* pv = PageView_Content.Get()) {
        // The handlers are set before the view is started and moved, so that they are in place for
        // the first move.
        pv->OnMoveEnd = [this](int i) { OnPageMoveEnd(i); };
        pv->OnMoveStart = [this] { SetPageButtonsInteractable(false); };
        pv->InitStart(stripRect, GroupNum);
        pv->SetPageTo(0, true);
    }

    // 4. The first record is chosen.
    curChooseSkin = nullptr;
    if (!records.empty())
        ChooseSkin(records.front());
    else {
        // ChooseSkin normally does these three steps. Without a record they run here, and with
        // curChooseSkin null they hide the buttons and the frame.
        RefreshItems();
        UpdateSkinBtnState();
        PlaceChoose();
    }
}

void ShopUI::OnPageMoveEnd(int index) {
    SetPageButtonsInteractable(true);
    // UpdateList leaves ContentIndex at -1, so arriving at page 0 after a rebuild counts as a
    // change and sets the dots. A swipe that falls back to the same page skips them.
    if (index != ContentIndex) {
        ContentIndex = index;
        for (size_t p = 0; p < allPage.size(); ++p)
            if (Toggle* dot = allPage[p].Get()) dot->SetIsOn(static_cast<int>(p) == index, false);
    }
    // An arrow is hidden at its end of the strip, and with a single page both are.
    SetActive(Btn_BtnLast, ContentIndex > 0);
    SetActive(Btn_BtnNext, ContentIndex < GroupNum - 1);
}

// Both arrows are locked while a page moves, so a tap cannot ask for another move from an index
// that is out of date.
void ShopUI::SetPageButtonsInteractable(bool on) {
    if (UIButton* b = Btn_BtnLast.Get()) b->interactable = on;
    if (UIButton* b = Btn_BtnNext.Get()) b->interactable = on;
}

void ShopUI::ChooseSkin(const Config::ShopData* data) {
    curChooseSkin = data;
    if (data)
        if (ShopSkinCamera* stage = shopSkinCamera.Get()) {
            const bool shown = stage->ShowModel(data->Model_Player, data->Model_Gun);
            // A record whose model is missing keeps its place in the list; the preview stays empty.
            if (!shown && _missingModelReported.insert(data->ID).second)
                Log::Errorf("[UI] ShopUI: shop record %u has no preview model (\"%s\" / \"%s\" under %s)",
                            data->ID, data->Model_Player.c_str(), data->Model_Gun.c_str(),
                            ShopSkinCamera::ModelPath);
            SetActive(Gobj_Default, !shown);
        }
    RefreshItems();
    UpdateSkinBtnState();
    PlaceChoose();
}

void ShopUI::RefreshItems() {
    // The level is read once and handed to the items, so they are all judged by the same value.
    const int level = LevelManager::Instance().CurrentLevel();
    for (const Ref<SkinItem>& ref : skinList)
        if (SkinItem* item = ref.Get(); item && item->gameObject()->activeSelf())
            item->UpdateState(look, level);
}

// There is one frame for the whole list, and it is moved under the chosen item. The match is by
// record pointer, which works because widgets and selection take their pointers from the same
// lists.
void ShopUI::PlaceChoose() {
    GameObject* frame = Gobj_Choose.Get();
    if (!frame) return;
    for (const Ref<SkinItem>& ref : skinList) {
        SkinItem* item = ref.Get();
        if (!item || !curChooseSkin || item->shopData != curChooseSkin || !item->gameObject()->activeSelf())
            continue;
        Transform* t = frame->transform();
        // The frame keeps its local values through the change of parent, so scale and position are
        // reset to fit the new item.
        t->SetParent(item->transform(), false);
        t->SetLocalScale(Vector3::one());
        t->SetLocalPosition(Vector3::zero());
        // As first child the frame comes before the item's own pictures in sibling order.
        t->SetAsFirstSibling();
        if (auto* rt = frame->GetComponent<RectTransform>()) rt->SetAnchoredPosition({0, 0});
        frame->SetActive(true);
        return;
    }
    // No visible item holds the chosen record, as in an empty tab.
    frame->SetActive(false);
}

void ShopUI::UpdateSkinBtnState() {
    // A null record makes each condition below false and both texts empty, so an empty tab shows
    // no action.
    const Config::ShopData* d = curChooseSkin;
    SkinManager& skins = SkinManager::Instance();
    const int level = LevelManager::Instance().CurrentLevel();
    const bool owned = d && skins.IsUnlock(d->ID);
    const bool equipped = d && skins.IsEquip(d->ID);
    // The level must be past UnlockLevel: with UnlockLevel 3, level 3 is still too low and level 4
    // is enough.
    const bool reached = d && level > d->UnlockLevel;
    SetActive(Btn_BtnEquip, owned && !equipped);
    SetActive(Btn_BtnUnload, owned && equipped);
    if (UIText* t = Txt_TextDes.Get()) t->SetText(d ? d->Des : std::string());
    if (UIText* t = Txt_BtnBuy_TextBuyCoinNum.Get()) t->SetText(d ? std::to_string(d->Price) : std::string());
    SetActive(Btn_BtnBuyAD, d && reached && !owned && d->ShopType == Config::EShopType::Free);
    const bool coin = d && reached && !owned && d->ShopType == Config::EShopType::Coin;
    SetActive(Btn_BtnBuy, coin);
    // The free coins video is offered beside the coin price, whether or not the player can already
    // pay it.
    SetActive(Btn_BtnCoinAD, coin);
    // A coin item with UnlockLevel 5 shows its description at level 5 and its price at level 6. An
    // unowned item of type Other shows the description at any level, as it has no buy button.
    SetActive(Txt_TextDes, d && !owned && (!reached || d->ShopType == Config::EShopType::Other));
}

void ShopUI::OnChangeSkin(uint32_t) {
    // The selection does not change with this message, so the preview and the frame are left
    // alone.
    RefreshItems();
    UpdateSkinBtnState();
}

void ShopUI::BuyWithCoins() {
    const Config::ShopData* d = curChooseSkin;
    if (!d) return;
    PlayerData& pd = PlayerData::Instance();
    // The exact price is enough: 100 coins buy an item of 100. With less, the hint is shown and
    // nothing is taken or unlocked.
    if (pd.Gold.GetValue() < d->Price) {
        HintManager::Instance().ShowHint(std::string(Const::TipCoinNotEnough));
        return;
    }
    pd.ChangeCoin(-d->Price, false);
    SkinManager::Instance().SetUnlock(d->ID);
    // The page is refreshed directly, without relying on a CHANGE_SKIN message to do it.
    RefreshItems();
    UpdateSkinBtnState();
}

void ShopUI::BuyWithVideo() {
    if (!curChooseSkin) return;
    // The record's id is kept apart from the selection, because another item may be chosen before
    // the video ends and the unlock must go to the one it was watched for.
    curBuyID = curChooseSkin->ID;
    GameADManager::Instance()->PlayAwardVideo(
        Const::AD_SHOPSKIN, [self = Handle(this)](const std::string& placement) {
            ShopUI* shop = self.Get(); // the shop may have closed while the video played
            if (!shop || placement != Const::AD_SHOPSKIN) return;
            SkinManager::Instance().SetUnlock(shop->curBuyID);
            shop->RefreshItems();
            shop->UpdateSkinBtnState();
        });
}

void ShopUI::FreeCoins() {
    // The handle is tested only for the flight of the coins, unlike in BuyWithVideo, where the id
    // to unlock is stored in the shop itself.
    GameADManager::Instance()->PlayAwardVideo(
        Const::AD_COINFREE, [self = Handle(this)](const std::string& placement) {
            if (placement != Const::AD_COINFREE) return;
            // A watched video pays even if the shop closed meanwhile; the coins fly only over it.
            PlayerData::Instance().ChangeCoin(Const::AdFreeCoin, false);
            if (ShopUI* shop = self.Get()) {
                UIButton* from = shop->Btn_BtnCoinAD.Get();
                FlyCoinUI::ShowFlyOneCoin(from ? from->transform() : nullptr, GameBaseUI::CoinTarget(),
                                          FlyCoinUI::SprCoin(), kFreeCoinFlight, nullptr, nullptr);
            }
        });
}

// Role and gun are both redone, whichever tab the changed item belongs to.
void ShopUI::Redress() {
    LevelManager::Instance().ChangeRoleSkin();
    LevelManager::Instance().ChangeGunSkin();
}

void ShopUI::Equip() {
    if (!curChooseSkin) return;
    // The skin manager is updated first, so the new choice is already recorded when Redress has
    // the level change the skins.
    SkinManager::Instance().SetEquip(curChooseSkin->ID);
    Redress();
    RefreshItems();
    UpdateSkinBtnState();
}

void ShopUI::Unload() {
    if (!curChooseSkin) return;
    // Same order as in Equip: the item is taken off in the skin manager before the level redoes
    // its skins.
    SkinManager::Instance().SetUnload(curChooseSkin->ID);
    Redress();
    RefreshItems();
    UpdateSkinBtnState();
}

// The page view and the preview camera are registered along with the two item widgets, since
// ShopUI looks for these components on objects of its page.
void RegisterShopTypes() {
    TypeRegistry::Component<SkinItem>("SkinItem", &SkinItem::Reflect);
    TypeRegistry::Component<ShopGroupItem>("ShopGroupItem", &ShopGroupItem::Reflect);
    TypeRegistry::Component<PageView_Horizontal>("PageView_Horizontal", &PageView_Horizontal::Reflect);
    TypeRegistry::Component<ShopSkinCamera>("ShopSkinCamera", &ShopSkinCamera::Reflect);
}
