/*
 * Offers one shop item in a pop-up and unlocks it once a rewarded video has paid for it. OnShow
 * keeps the record for OnBuy, which starts the video. The video's callback and the close button
 * both end in Leave, which closes the panel and then wakes the results screen.
 */
#include "UI/GiftOpenUI.h"

#include "Balance/Const.h"
#include "Platform/Core/Log.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "UI/GameOverUI.h"
#include "UI/LivePanel.h"
#include "UI/UIManager.h"

void GiftOpenUIBase::OnInitialize(Transform* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Img_GiftIcon = FindWidget<Image>(uiRoot, "Content/Box/GiftIcon");
    Btn_BtnBuy = FindWidget<UIButton>(uiRoot, "Content/BtnBuy");
    Btn_BtnClose = FindWidget<UIButton>(uiRoot, "Content/BtnClose");
    Txt_BtnClose_Text = FindWidget<UIText>(uiRoot, "Content/BtnClose/Text");
}

void GiftOpenUI::OnInitialize(Transform* uiRoot) {
    GiftOpenUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    if (UIButton* b = Btn_BtnBuy.Get()) b->onClick.AddListener([this] { OnBuy(); }, owner);
    if (UIButton* b = Btn_BtnClose.Get()) b->onClick.AddListener([this] { Leave(); }, owner);
}

void GiftOpenUI::OnShow(const UIParams& paras) {
    // Cleared first, so a show with a missing or wrongly typed argument cannot offer the previous
    // gift again. The cast matches only a stored `const Config::ShopData*`; a non-const pointer
    // gives null as well.
    curSkin = nullptr;
    if (!paras.empty())
        if (auto* const* item = std::any_cast<const Config::ShopData*>(&paras[0])) curSkin = *item;
    if (!curSkin) {
        Log::Warning("[UI] GiftOpenUI shown without a shop item: closing");
        UIManager::Instance().CloseGameUI(NAME);
        return;
    }
    if (Image* icon = Img_GiftIcon.Get()) {
        icon->SetSprite("Image/" + curSkin->Icon);
        icon->SetNativeSize();
    }
}

void GiftOpenUI::OnBuy() {
    // The item travels with the request: the panel may show another gift by the time it pays.
    const Config::ShopData* item = curSkin;
    // Handed over even if the panel went away meanwhile: the player has watched the video.
    GameADManager::Instance()->PlayAwardVideo(Const::AD_GIFTOPEN,
                                              [self = Handle(this), item](const std::string&) {
                                                  // Unlocked before Leave, so the results screen's
                                                  // CheckGift runs after SetUnlock. If the panel is
                                                  // gone, the unlock still happens and Leave is
                                                  // skipped.
                                                  if (item) SkinManager::Instance().SetUnlock(item->ID);
                                                  if (GiftOpenUI* panel = self.Get()) panel->Leave();
                                              });
}

void GiftOpenUI::Leave() {
    UIManager::Instance().CloseGameUI(NAME);
    if (GameOverUI* results = LivePanel<GameOverUI>()) results->CheckGift();
}
