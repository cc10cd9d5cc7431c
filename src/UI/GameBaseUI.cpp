#include "UI/GameBaseUI.h"

#include "Platform/Core/Time.h"
#include "Platform/Tween/Tweens.h"
#include "Player/PlayerData.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <cmath>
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
    // A nested canvas, off until coins fly here: on, it draws the bar after the whole middle
    // layer (it was made after the layer's own canvas) and under the top layer's flying icons.
    if (GameObject* coin = FindObject(uiRoot, "Top/Coin")) {
        Canvas* c = coin->AddComponent<Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = static_cast<int>(EUICanvas::Middle);
        c->SetEnabled(false);
        _raiseCanvas = c;
    }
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
    // A count up still running ends at the total, the bar back in its layer.
    if (UIText* t = Txt_CoinNum.Get()) Tweens::Kill(t, true);
    if (_listening)
        MessageCenter::RemoveListener(MessageID::UPDATE_COIN, MakeCallback<&GameBaseUI::ShowCoin>(this));
    _listening = false;
}

void GameBaseUI::ShowCoin(int coin) {
    _gold = coin;
    if (_counting) return; // the count up runs on to the new total
    if (_changedFrame != Time::frameCount) _before = _shown;
    _changedFrame = Time::frameCount;
    SetShown(coin);
}

void GameBaseUI::SetShown(int coin) {
    _shown = coin;
    if (UIText* t = Txt_CoinNum.Get()) t->SetText(std::to_string(coin));
}

void GameBaseUI::CoinsOnTheWay(float firstLand, float lastLand) {
    auto* bar = dynamic_cast<GameBaseUI*>(UIManager::Instance().GetUIByName(NAME));
    if (!bar || !bar->_listening) return;
    bar->Raise(true);
    const float start = Time::time + firstLand, end = std::max(Time::time + lastLand, bar->_countEnd);
    if (bar->_counting) {
        // Another flight while counting: go on from what shows, over both flights' landings.
        bar->CountUp(std::max(0.0f, std::min(start, bar->_countEnd) - Time::time), end - Time::time);
        return;
    }
    // The change that goes with this flight was just shown: take it back and count it up.
    if (Time::frameCount - bar->_changedFrame <= 1) bar->SetShown(bar->_before);
    bar->CountUp(firstLand, end - start);
}

void GameBaseUI::CountUp(float delay, float duration) {
    UIText* label = Txt_CoinNum.Get();
    if (!label) return;
    Tweens::Kill(label);
    _counting = true;
    _countFrom = _shown;
    _countEnd = Time::time + delay + duration;
    Tweens::Counter(
        label, 0, 1, std::max(duration, 0.05f),
        [this](float k) { SetShown(_countFrom + static_cast<int>(std::lround((_gold - _countFrom) * k))); })
        .SetEase(Ease::Linear)
        .SetDelay(delay)
        .OnComplete([this] {
            _counting = false;
            SetShown(_gold);
            Raise(false);
        });
}

void GameBaseUI::Raise(bool on) {
    if (Canvas* c = _raiseCanvas.Get(); c && c->enabled() != on) c->SetEnabled(on);
}

bool GameBaseUI::raised() const {
    const Canvas* c = _raiseCanvas.Get();
    return c && c->enabled();
}
