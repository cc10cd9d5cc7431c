#include "UI/ScreenFlow.h"

#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Host/ScriptedHost.h"
#include "Platform/UI/EventSystem.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/UiSystem.h"
#include "UI/GameUI.h"
#include "UI/UIManager.h"

#include <array>

ScreenFlow::ScreenFlow(HeadlessApp& app) : _app(app) {
    GameObject* root = GameObject::Find("/UIRoot");
    if (root && !root->GetComponent<EventSystem>()) root->AddComponent<EventSystem>();
}

GameObject* ScreenFlow::Widget(const std::string& panel, const std::string& path) {
    GameObject* view = UIManager::Instance().GetViewByName(panel);
    if (!view) return nullptr;
    Transform* t = path.empty() ? view->transform() : view->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

Vector2 ScreenFlow::ScreenPoint(GameObject* widget) {
    auto* rt = widget ? widget->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {};
    Engine::Current().System<UiSystem>().Refresh(); // rectangles as the touch routing sees them
    std::array<Vector3, 4> c;
    rt->GetWorldCorners(c);
    return RectTransformUtility::WorldToScreenPoint(UIManager::Instance().UICamera(), (c[0] + c[2]) * 0.5f);
}

void ScreenFlow::Run(int n) {
    _app.RunFrames(n);
    _frames += n;
}

bool ScreenFlow::Tap(const std::string& panel, const std::string& path) {
    GameObject* go = Widget(panel, path);
    if (!go || !go->activeInHierarchy() || !UIManager::Instance().IsTheUIShowing(panel)) {
        Log::Warningf("[UI] ScreenFlow: \"%s/%s\" is not on screen", panel.c_str(), path.c_str());
        return false;
    }
    Run(1); // lay out whatever was just shown
    _app.ScriptTap(_app.frame(), ScreenPoint(go));
    Run(3);
    return true;
}

bool ScreenFlow::WaitFor(const std::string& panel, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (UIManager::Instance().IsTheUIShowing(panel)) return true;
        Run(1);
    }
    return UIManager::Instance().IsTheUIShowing(panel);
}

bool ScreenFlow::WaitActive(const std::string& panel, const std::string& path, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (GameObject* g = Widget(panel, path); g && g->activeInHierarchy()) return true;
        Run(1);
    }
    return false;
}

bool ScreenFlow::DismissDaily() {
    struct Way {
        const char* panel;
        const char* path;
    };
    // The sign-in offers no close while a claim is due; the box round closes from its frame.
    static constexpr Way kWays[] = {{"SignInUI", "Content/BtnOne"},
                                    {"SignInUI", "Content/BtnClose"},
                                    {"GiftOpenUI", "Content/BtnClose"},
                                    {"BoxUI", "Content/BG/BGClose"}};
    UIManager& ui = UIManager::Instance();
    bool tapped = false;
    for (const Way& w : kWays) {
        if (!ui.IsTheUIShowing(w.panel)) continue;
        GameObject* g = Widget(w.panel, w.path);
        if (!g || !g->activeInHierarchy()) continue;
        Run(20); // the pop-up scales in
        if (!Tap(w.panel, w.path)) continue;
        tapped = true;
        for (int i = 0; i < 60 && ui.IsTheUIShowing(w.panel); ++i)
            Run(1);
    }
    if (tapped) Run(5); // a claim may open the reward screen
    if (ui.IsTheUIShowing("RewardUI")) {
        Tap("RewardUI", "Content/BG/BtnClose");
        for (int i = 0; i < 60 && ui.IsTheUIShowing("RewardUI"); ++i)
            Run(1);
    }
    for (const char* p : {"SignInUI", "GiftOpenUI", "BoxUI", "RewardUI"})
        if (ui.IsTheUIShowing(p)) return false;
    return true;
}

bool ScreenFlow::PressStart(bool takeVideo) {
    if (!WaitFor("MenuUI", 600)) return false;
    // The loading screen lies over the menu until the level has loaded.
    for (int i = 0; i < 1200 && UIManager::Instance().IsTheUIShowing("LoadingUI"); ++i)
        Run(1);
    if (!DismissDaily()) return false;
    if (!Tap("MenuUI", "ClickStart")) return false;
    if (!WaitFor("StartGameAwardUI", 60)) return false;
    Run(20); // the pop-up scales in
    if (!takeVideo) return Tap("StartGameAwardUI", "BG/Close");
    if (!Tap("StartGameAwardUI", "BG/AdGet")) return false;
    ScriptedHost::SendCallback("ShowAwardVideoCallBack");
    Run(3);
    return !UIManager::Instance().IsTheUIShowing("LoadingAdUI");
}

bool ScreenFlow::ChooseSkill() {
    if (!UIManager::Instance().IsTheUIShowing("SkillChooseUI")) return false;
    Run(20); // the panel scales in (the run is frozen once it has)
    // A finger still on the screen from steering may have closed it meanwhile.
    if (!UIManager::Instance().IsTheUIShowing("SkillChooseUI")) return true;
    return Tap("SkillChooseUI", "BG/ChooseOne");
}

bool ScreenFlow::UseSkill() {
    GameObject* view = UIManager::Instance().GetViewByName("GameUI");
    if (!view || !UIManager::Instance().IsTheUIShowing("GameUI")) return false;
    const std::vector<GameSkillItem*> shown = view->GetComponentsInChildren<GameSkillItem>(false);
    if (shown.empty()) return false;
    Run(1); // lay out whatever was just shown
    _app.ScriptTap(_app.frame(), ScreenPoint(shown.front()->gameObject()));
    Run(3);
    return true;
}

bool ScreenFlow::TakeReward(int maxFrames) {
    const int start = _frames;
    if (!WaitFor("GameOverUI", maxFrames) || !Tap("GameOverUI", "Content/Upgrade/BtnNext")) return false;
    // A gift in progress shows the reward buttons only when its bar has run; a full bar opens
    // the gift panel over them.
    if (!WaitActive("GameOverUI", "Content/ContentWin/BtnOne", 600)) return false;
    if (!DismissDaily()) return false;
    if (!Tap("GameOverUI", "Content/ContentWin/BtnOne")) return false;
    while (UIManager::Instance().IsTheUIShowing("GameOverUI") && _frames - start < maxFrames)
        Run(1);
    return !UIManager::Instance().IsTheUIShowing("GameOverUI");
}
