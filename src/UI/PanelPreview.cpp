/*
 * Puts single panels on screen with the arguments they need, and steps a driver through the same
 * calls frame by frame. Show, ShowPage and Close start a change and do not wait for it, so
 * SettleFrames tells the caller how many frames to run afterwards. The driver turns that number
 * into a countdown and goes through menu, panel and page in that order.
 */
#include "UI/PanelPreview.h"

#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Level/LevelManager.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/UI/UIButton.h"
#include "UI/HintManager.h"
#include "UI/UIManager.h"

#include <algorithm>
#include <cstdint>

namespace {
bool InRun(const std::string& panel) {
    return panel == "GameUI" || panel == "SkillChooseUI" || panel == "GameOverUI";
}

// Does nothing when the panel has no view, the path leads nowhere or the object found there has no
// UIButton.
void Press(const std::string& panel, const char* path) {
    GameObject* view = UIManager::Instance().GetViewByName(panel);
    Transform* t = view ? view->transform()->Find(path) : nullptr;
    if (auto* b = t ? t->gameObject()->GetComponent<UIButton>() : nullptr) b->Click();
}
} // namespace

std::vector<std::string> PanelPreview::Panels() {
    UIManager_GetUIClass& registry = UIManager::Instance().ClassRegistry();
    registry.Init();
    std::vector<std::string> names;
    for (const auto& [name, factory] : registry.UITypes)
        if (name != "MenuUI") names.push_back(name);
    // The loop leaves the menu out so that it can go in front here without appearing twice.
    names.insert(names.begin(), "MenuUI");
    return names;
}

int PanelPreview::Pages(const std::string& panel) {
    return panel == "GameOverUI" ? 2 : 1;
}

void PanelPreview::Show(const std::string& panel) {
    UIManager& ui = UIManager::Instance();
    // The menu goes first, because these panels belong over the running level; Close brings it
    // back.
    if (InRun(panel) && ui.IsTheUIShowing("MenuUI")) ui.CloseGameUI("MenuUI");
    if (panel == "HintUI") {
        HintManager::Instance().ShowHint("资金不足");
    } else if (panel == "LoadingUI") {
        HintManager::Instance().ShowLoading();
    } else if (panel == "GameOverUI") {
        ui.ShowGameUI(panel, {std::any(true), std::any(LevelManager::Instance().CurrentLevel())});
    } else if (panel == "GiftOpenUI") {
        // The level gift shows the item its bar was filling toward.
        auto* shop = ConfigManger::Instance().GetConfig<Config::ShopDataConfig>();
        ui.ShowGameUI(panel, {shop ? shop->GeNextUnlockWeapon(1) : nullptr});
    } else if (panel == "RewardUI") {
        // The argument must be exactly a uint32_t: RewardUI reads it with any_cast, which would
        // not match a plain int.
        ui.ShowGameUI(panel, {std::any(uint32_t{201})});
    } else {
        ui.ShowGameUI(panel);
    }
}

void PanelPreview::ShowPage(const std::string& panel, int page) {
    if (panel == "GameOverUI" && page == 1) Press(panel, "Content/Upgrade/BtnNext");
}

int PanelPreview::SettleFrames(const std::string& panel, int page) {
    // The results screen's gift bar runs for about three seconds before its buttons show.
    if (panel == "GameOverUI" && page == 1) return 60 * 4;
    // 45 frames are 0.75 s at 60 frames a second, longer than the 0.3 s scaling of the pop-up
    // panels.
    return 45;
}

void PanelPreview::Close(const std::string& panel) {
    UIManager& ui = UIManager::Instance();
    if (panel == "LoadingUI")
        HintManager::Instance().CloseLoading({});
    else
        ui.CloseGameUI(panel);
    if (InRun(panel) && !ui.IsTheUIShowing("MenuUI")) ui.ShowGameUI("MenuUI");
}

// A small state machine: _step names the next action and _wait counts down the frames before it.
// Step 0 polls until the menu is up and loading is over, step 1 shows the panel, step 2 turns to
// the page. With page 0 it rests at step 2, otherwise at step 3.
void PanelPreviewDriver::Update() {
    UIManager& ui = UIManager::Instance();
    if (_wait > 0) {
        --_wait;
        return;
    }
    if (_step == 0) {
        if (!ui.IsTheUIShowing("MenuUI") || ui.IsTheUIShowing("LoadingUI")) return;
        for (const std::string& name : PanelPreview::Panels())
            if (name != "MenuUI" && name != "GameBaseUI" && name != panel && ui.IsTheUIShowing(name))
                ui.CloseGameUI(name);
        // Gives the panels just closed time to shrink away before the next one opens.
        _wait = 20;
        _step = 1;
    } else if (_step == 1) {
        if (panel != "MenuUI") PanelPreview::Show(panel);
        _wait = PanelPreview::SettleFrames(panel, 0);
        _step = 2;
    } else if (_step == 2 && page > 0) {
        PanelPreview::ShowPage(panel, page);
        _step = 3;
    }
}
