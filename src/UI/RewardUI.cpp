/*
 * Fills the prize screen and lets the player wear the skin. OnShow takes the skin id from the
 * arguments or from an earlier SetReward, looks up its shop entry and fits the icon. OnUse equips
 * that id, and OnClose clears it so the next showing does not inherit it.
 */
#include "UI/RewardUI.h"

#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Log.h"
#include "Platform/UI/SpriteInfo.h"
#include "Player/SkinManager.h"
#include "UI/UIManager.h"

#include <algorithm>

void RewardUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_Skin = FindObject(uiRoot, "Content/BG/Skin");
    Img_SkinIcon = FindWidget<Image>(uiRoot, "Content/BG/Skin/SkinIcon");
    Btn_BtnClose = FindWidget<UIButton>(uiRoot, "Content/BG/BtnClose");
    Txt_BtnClose_Text = FindWidget<UIText>(uiRoot, "Content/BG/BtnClose/Text");
    Btn_BtnUse = FindWidget<UIButton>(uiRoot, "Content/BG/BtnUse");
    Txt_BtnUse_Text = FindWidget<UIText>(uiRoot, "Content/BG/BtnUse/Text");
}

void RewardUI::OnInitialize(Transform* uiRoot) {
    RewardUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (UIButton* b = Btn_BtnUse.Get()) b->onClick.AddListener([this] { OnUse(); }, owner);
    if (UIButton* b = Btn_BtnClose.Get())
        b->onClick.AddListener([] { UIManager::Instance().CloseGameUI(NAME); }, owner);
}

void RewardUI::OnShow(const UIParams& paras) {
    // Callers below the UI pass the skin with the show instead of SetReward.
    if (!paras.empty())
        if (const uint32_t* id = std::any_cast<uint32_t>(&paras[0])) SetReward(*id);
    Image* icon = Img_SkinIcon.Get();
    if (SkinID != 0) {
        shopData = ConfigManger::Instance().GetData<Config::ShopData>(SkinID);
        if (!shopData) Log::Errorf("[UI] RewardUI: no shop item %u", SkinID);
        if (shopData && icon) {
            icon->SetSprite("Image/" + shopData->Icon);
            icon->SetNativeSize();
        }
    }
    if (!icon || !icon->hasValidSprite()) return;
    Vector2 size;
    if (!SpriteInfo::Size(icon->sprite(), size) || size.x <= 0 || size.y <= 0) return;
    // The tighter limit wins and enlargement stops at double size. A 400 x 200 sprite gets
    // min(2.65, 1.325, 2) = 1.325, while a 100 x 100 one gets 2 instead of 5.3.
    const float scale = std::min({MaxHight / size.y, MaxWidth / size.x, 2.0f});
    icon->transform()->SetLocalScale(Vector3(scale, scale, scale));
}

void RewardUI::OnClose() {
    SkinID = 0;
}

// The skin is equipped before the role and gun are refreshed, and the screen closes last because
// closing resets SkinID to 0.
void RewardUI::OnUse() {
    SkinManager::Instance().SetEquip(SkinID);
    LevelManager::Instance().ChangeRoleSkin();
    LevelManager::Instance().ChangeGunSkin();
    UIManager::Instance().CloseGameUI(NAME);
}
