#include "UI/GameBaseUI.h"

#include "Player/PlayerData.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "UI/UIManager.h"

#include <string>

using Extend::Event::MakeCallback;

void GameBaseUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Gobj_icon = FindObject(uiRoot, "Top/Coin/icon");
    Txt_CoinNum = FindWidget<UIText>(uiRoot, "Top/Coin/CoinNum");
}

void GameBaseUI::OnInitialize(Transform* uiRoot) {
    GameBaseUIBase::OnInitialize(uiRoot);
    if (GameObject* g = Gobj_icon.Get()) TransCoin = g->transform();
}

Transform* GameBaseUI::CoinTarget() {
    auto* bar = dynamic_cast<GameBaseUI*>(UIManager::Instance().GetUIByName(NAME));
    return bar ? bar->TransCoin.Get() : nullptr;
}

void GameBaseUI::OnShow(const UIParams& /*paras*/) {
    if (!_listening)
        MessageCenter::AddListener(MessageID::UPDATE_COIN, MakeCallback<&GameBaseUI::ShowCoin>(this));
    _listening = true;
    ShowCoin(PlayerData::Instance().Gold);
}

void GameBaseUI::OnClose() {
    if (_listening)
        MessageCenter::RemoveListener(MessageID::UPDATE_COIN, MakeCallback<&GameBaseUI::ShowCoin>(this));
    _listening = false;
}

void GameBaseUI::ShowCoin(int coin) {
    if (UIText* t = Txt_CoinNum.Get()) t->SetText(std::to_string(coin));
}
