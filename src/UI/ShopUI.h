// The shop "ShopUI" (middle layer): the table's items by tab (weapons, skins, specials) on
// swipeable pages of six, a 3D preview of the chosen item, and buying with coins or a rewarded
// video, equipping and taking off through the skin manager. Items won elsewhere are listed but
// not sold. Also its two item widgets: one item, and one page of items.
#pragma once

#include "Config/EShopTogType.h"
#include "Config/EShopType.h"
#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector2.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/Toggle.h"
#include "Platform/UI/ToggleGroup.h"
#include "Platform/UI/UIButton.h"
#include "Platform/UI/UIText.h"
#include "UI/UIBase.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Config {
class ShopData;
}
class Animator;
class PageView_Horizontal;
class ShopSkinCamera;
template <class T> class TypeBuilder;

// What every item widget draws its state with: the three frame pictures and the icon tints.
struct SkinItemLook {
    std::string Spr_Lock, Spr_Unlock, Spr_Equip;
    Color color_lock{0, 0, 0, 125.0f / 255.0f};
    Color color_unlock = Color::white();
};

// One item of the shop list; its widgets are set in the item template.
class SkinItem : public Component {
public:
    SkinItem() { SkipFrameCallbacks(); }

    Ref<UIButton> BtnChoose;
    Ref<Image> ImgBG; // the frame
    Ref<Image> ImgIcon;
    Ref<GameObject> ObjLock; // the lock badge
    const Config::ShopData* shopData = nullptr;
    std::function<void(const Config::ShopData*)> OnChooseFunc;
    Config::EShopTogType togType = Config::EShopTogType::Weapon;
    Config::EShopType buyType = Config::EShopType::Coin;

    // Takes a record (its icon shown at once) and the action a tap runs.
    void SetData(const Config::ShopData* data, std::function<void(const Config::ShopData*)> onChoose);
    // Lock badge, frame and icon tint for the current level `level`.
    void UpdateState(const SkinItemLook& look, int level);

    static void Reflect(TypeBuilder<SkinItem>& t);

private:
    bool _wired = false;
};

// One page of the shop list: lays its items out in a grid of `columns`, row by row from the top.
class ShopGroupItem : public Component {
public:
    ShopGroupItem() { SkipFrameCallbacks(); }

    Ref<RectTransform> RT_ItemParent;
    int columns = 3;
    Vector2 cellSize{300, 300};
    Vector2 spacing{30, 30};

    // Places the active children of RT_ItemParent in the grid, centred.
    void Arrange();

    static void Reflect(TypeBuilder<ShopGroupItem>& t);
};

class ShopUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Middle; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<GameObject> Gobj_PreviewIcon;
    Ref<GameObject> Gobj_Default;
    Ref<GameObject> Gobj_ShopSkinModel;
    Ref<GameObject> Gobj_PeopleParent;
    Ref<GameObject> Gobj_GunParent;
    Ref<Toggle> Tog_Weapon, Tog_Skin, Tog_Special;
    Ref<GameObject> Gobj_ScrollView;
    Ref<GameObject> Gobj_SkinItem;
    Ref<GameObject> Gobj_GroupItem;
    Ref<GameObject> Gobj_ContentGroup;
    Ref<UIButton> Btn_BtnBuy;
    Ref<UIText> Txt_BtnBuy_TextBuyCoinNum;
    Ref<UIButton> Btn_BtnBuyAD;
    Ref<UIButton> Btn_BtnCoinAD;
    Ref<UIText> Txt_BtnCoinAD_TextFreeCoinNum;
    Ref<UIButton> Btn_BtnUnload, Btn_BtnEquip;
    Ref<UIText> Txt_TextDes;
    Ref<GameObject> Gobj_PageItem, Gobj_PageParent;
    Ref<UIButton> Btn_BtnLast, Btn_BtnNext;
    Ref<Image> Img_ImgLock, Img_ImgUnlock, Img_ImgEquip;
    Ref<GameObject> Gobj_Choose;
    Ref<UIButton> Btn_Close;
};

class ShopUI : public ShopUIBase {
public:
    static constexpr const char* NAME = "ShopUI";
    static constexpr int SKIN_ONEPAGENUM = 6;
    static constexpr float CLOSE_TIME = 0.2f;

    std::vector<Ref<SkinItem>> skinList;
    std::vector<const Config::ShopData*> weaponsDataList, skinsDataList, specialDataList;
    Ref<Animator> animShopUI;
    const Config::ShopData* curChooseSkin = nullptr;
    // The tab shown; kept between openings of the shop.
    Config::EShopTogType curShopTogType = Config::EShopTogType::Weapon;
    std::vector<Ref<ShopGroupItem>> allGroup;
    std::vector<Ref<Toggle>> allPage;
    Ref<PageView_Horizontal> PageView_Content;
    Ref<ShopSkinCamera> shopSkinCamera;
    int ContentIndex = 0;
    int GroupNum = 0;
    uint32_t curBuyID = 0;
    SkinItemLook look;

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;
    void DoCloseAnimation(std::function<void()> callback) override;

    // Rebuilds the list for the current tab: items, pages, dots, first item chosen.
    void UpdateList();
    // Selects the item and previews its model (a record without one is logged once and shows the
    // default picture), then refreshes the items, the buttons and the selection frame.
    void ChooseSkin(const Config::ShopData* data);
    // Buttons for the chosen item: equip or take off when owned; video or coins when the current
    // level is past its UnlockLevel and it is sold that way; its description otherwise.
    void UpdateSkinBtnState();
    // The records of the current tab.
    [[nodiscard]] const std::vector<const Config::ShopData*>& CurrentList() const;

private:
    void SelectTab(Config::EShopTogType type);
    void OnPageMoveEnd(int index);
    void SetPageButtonsInteractable(bool on);
    void RefreshItems();
    void PlaceChoose();
    void OnChangeSkin(uint32_t id);
    void FinishClose();
    void BuyWithCoins();
    void BuyWithVideo();
    void FreeCoins();
    void Equip();
    void Unload();
    void Redress();

    bool _listening = false;
    std::function<void()> _closeCallback;
    std::set<uint32_t> _missingModelReported; // records whose preview model was found missing
};

void RegisterShopTypes();
