/*
 * Creates, shows, hides and destroys panels by name. A panel is a pair: a view instantiated from a
 * template and a logic object, held in separate maps, while a third list names the panels now
 * showing. Showing builds whatever half is missing; closing hides the view but keeps the pair for
 * reuse, and destroying drops both. Initialize has to run before the first show, as it finds or
 * builds the layers that views are placed under.
 */
#include "UI/UIManager.h"

#include "UI/GameScreens.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Platform/UI/Canvas.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/UiCamera.h"

#include <algorithm>

namespace {
Transform* MakeLayer(const char* name, Transform* root, int order, UiCamera* camera) {
    GameObject* go = GameObject::Create(name, root);
    go->AddComponent<RectTransform>();
    auto* canvas = go->AddComponent<Canvas>();
    canvas->sortingOrder = order;
    canvas->worldCamera = camera;
    return go->transform();
}
} // namespace

void UIManager::Initialize() {
    // From now on the folders below the UI reach the panels through Screens.
    RegisterGameScreens();
    // A new engine (a test, a restarted host) leaves the old views dead: start clean, letting
    // the old panels drop whatever they registered.
    ForgetPanels();

    // An existing root is reused; one built here is kept across scene loads. The layers get orders
    // 0, 1 and 2, which draws the top canvas over the middle and the middle over the bottom.
    GameObject* root = GameObject::Find("/UIRoot");
    if (!root) {
        root = GameObject::Create("UIRoot");
        Object::DontDestroyOnLoad(root);
        GameObject* cam = GameObject::Create("UICamera", root->transform());
        auto* camera = cam->AddComponent<UiCamera>();
        MakeLayer("BottomCanvas", root->transform(), 0, camera);
        MakeLayer("MiddleCanvas", root->transform(), 1, camera);
        MakeLayer("TopCanvas", root->transform(), 2, camera);
    }
    Transform* r = root->transform();
    // The layers are looked up by name even when they were just created, so both kinds of root
    // take the same path and the same checks.
    _bottomUITransform = r->Find("BottomCanvas");
    _midUITransform = r->Find("MiddleCanvas");
    _topUITransform = r->Find("TopCanvas");
    Transform* cam = r->Find("UICamera");
    _uiCamera = cam ? cam->gameObject()->GetComponent<UiCamera>() : nullptr;
    if (!_bottomUITransform || !_midUITransform || !_topUITransform)
        Log::Error("[UI] \"/UIRoot\" lacks one of \"BottomCanvas\", \"MiddleCanvas\", \"TopCanvas\"");
    if (!_uiCamera) Log::Warning("[UI] \"/UIRoot\" has no \"UICamera\" with a camera");
    _getUIClass.Init();
}

void UIManager::ForgetPanels() {
    // The logic objects get their destroy hook while still recorded; the maps are cleared
    // afterwards. View objects are not destroyed here, just forgotten.
    for (auto& [name, ui] : _openedView)
        ui->DestoryUI();
    _mViewDic.clear();
    _openedView.clear();
    _showingView.clear();
    _currentView_Name.clear();
}

UIBase* UIManager::GetGameUI(std::string_view name) {
    // One logic object exists per name. The map owns it and callers get a borrowed pointer, valid
    // until the entry is removed. An unknown name returns null and records nothing.
    if (auto it = _openedView.find(name); it != _openedView.end()) return it->second.get();
    std::unique_ptr<UIBase> ui = _getUIClass.GetUIClass(name);
    if (!ui) return nullptr;
    UIBase* raw = ui.get();
    _openedView.emplace(std::string(name), std::move(ui));
    return raw;
}

void UIManager::ShowGameUI(std::string_view UIName, const UIParams& args) {
    // Three cases follow: no live view, where both halves are built anew; view and logic both
    // present, where the pair is simply shown; and a view without logic, where a new logic object
    // is bound to the existing view.
    GameObject* view = GetViewByName(UIName);
    UIBase* ui = GetUIByName(UIName);
    if (!view) {
        // The map can still hold the key with a dead reference, and the emplace below would not
        // overwrite an existing key.
        _mViewDic.erase(std::string(UIName)); // a view destroyed behind our back
        if (ui) {
            Log::Warning("[UI] The conflict in viewDic&uiDic.Skip...");
            // The old logic object was bound to widgets of the lost view, so it is taken out of
            // the map and destroyed before a fresh one is made.
            auto node = _openedView.extract(std::string(UIName));
            node.mapped()->DestoryUI();
        }
        // A leftover name would make Show return early, before the new view is activated and
        // initialized.
        RemoveShowing(UIName);
        ui = GetGameUI(UIName);
        if (!ui) {
            Log::Error("[UI] The name of the UIClass [ " + std::string(UIName) + " ] is not exist");
            return;
        }
        const Template* asset = Resources::LoadTemplate(respath + std::string(UIName));
        Transform* layer = LayerTransform(ui->GetUICanvas());
        GameObject* made = asset ? Resources::Instantiate(asset, layer) : nullptr;
        if (!made) {
            Log::Error("[UI] The Game view/ui [ " + std::string(UIName) + " ] is not exist");
            // The new logic object stays recorded without a view; the next request for this name
            // drops it through the branch above.
            return;
        }
        // Show uses the view's name as the panel's key, so it must match the name used in the
        // maps.
        made->name = std::string(UIName);
        PrepareView(made);
        _mViewDic.emplace(std::string(UIName), Ref<GameObject>(made));
        Show(made, ui, true, args);
        return;
    }
    if (ui) {
        // Passing false skips OnInitialize, which would otherwise add the button listeners a
        // second time.
        Show(view, ui, false, args);
        return;
    }
    ui = GetGameUI(UIName);
    if (!ui) {
        Log::Error("[UI] The name of the UIClass [ " + std::string(UIName) + " ] is not exist");
        return;
    }
    // Clears a possible old entry so that Show gets as far as initializing the new logic object.
    RemoveShowing(UIName);
    Show(view, ui, true, args);
}

void UIManager::PrepareView(GameObject* view) {
    if (!view->GetComponent<Canvas>()) {
        if (!view->GetComponent<RectTransform>()) view->AddComponent<RectTransform>();
        view->AddComponent<Canvas>(); // touches reach every graphic; no separate receiver is needed
    }
    Transform* t = view->transform();
    t->SetLocalScale(Vector3(1, 1, 1));
    t->SetLocalRotation(Quaternion());
    t->SetLocalPosition(Vector3());
    if (auto* rt = view->GetComponent<RectTransform>()) rt->Stretch();
    // Left inactive; Show activates the view just before the panel is initialized.
    view->SetActive(false);
}

void UIManager::Show(GameObject* view, UIBase* ui, bool isNew, const UIParams& args) {
    // This also happens for a panel already showing: asking again brings it to the front without a
    // second OnShow, and the new arguments go unused.
    view->transform()->SetAsLastSibling();
    _currentView_Name = view->name;
    if (IsTheUIShowing(view->name)) return;
    view->SetActive(true);
    // Listed before ShowUI runs, so a panel that closes itself inside OnShow, as the skill choice
    // can, is found by CloseGameUI.
    _showingView.push_back(view->name);
    if (isNew) ui->InitializeUI(view->transform());
    ui->ShowUI(args);
}

void UIManager::CloseGameUI(std::string_view UIName, std::function<void()> callback) {
    if (!IsTheUIShowing(UIName)) return;
    UIBase* ui = GetUIByName(UIName);
    // The closing callback may run after an animation, when the caller's string_view may no longer
    // be valid, so it captures its own copy. For the same reason the view is looked up again by
    // name inside it.
    std::string name(UIName);
    auto done = [this, name, cb = std::move(callback)] {
        if (GameObject* v = GetViewByName(name)) v->SetActive(false);
        RemoveShowing(name);
        if (cb) cb();
    };
    if (!ui) { // shown once, its logic object lost since: hide it all the same
        done();
        return;
    }
    // Until the panel calls back, its name stays in the showing list and its view stays active.
    ui->CloseUI(std::move(done));
}

void UIManager::DestoryGameUI(std::string_view UIName) {
    if (!_mViewDic.contains(UIName)) {
        Log::Warning("[UI] DestoryGameUI: no view is recorded for panel \"" + std::string(UIName) + "\"");
        return;
    }
    std::string name(UIName);
    // A showing panel closes first and is destroyed from the close callback, so its animation can
    // finish on a live view; a hidden one is destroyed at once.
    if (IsTheUIShowing(name))
        CloseGameUI(name, [this, name] { DestroyNow(name); });
    else
        DestroyNow(name);
}

void UIManager::DestroyNow(const std::string& name) {
    // Taken out of the map before the destroy hook runs, so a lookup by name during the hook no
    // longer finds it. The view is destroyed after the hook, which can therefore still reach its
    // widgets.
    if (auto node = _openedView.extract(name)) node.mapped()->DestoryUI();
    if (auto node = _mViewDic.extract(name))
        if (GameObject* v = node.mapped().Get()) Object::Destroy(v);
    RemoveShowing(name);
}

void UIManager::CloseAllGameUI() {
    // Iterates over a copy, because a panel without a closing animation is erased from
    // _showingView during the call.
    const std::vector<std::string> names = _showingView;
    for (const auto& n : names)
        CloseGameUI(n);
}

void UIManager::CloseAllGameUIInCanvas(EUICanvas canvas) {
    const std::vector<std::string> names = _showingView;
    for (const auto& n : names)
        if (IsOnLayer(n, canvas)) CloseGameUI(n);
}

void UIManager::DestroyAllGameUI() {
    std::vector<std::string> names;
    // Names are collected first, since destroying a panel removes its entry from the map being
    // walked. Hidden panels are included, because views stay recorded after closing.
    for (const auto& [n, v] : _mViewDic)
        names.push_back(n);
    for (const auto& n : names)
        DestoryGameUI(n);
}

void UIManager::DestroyAllGameUIInCanvas(EUICanvas canvas) {
    std::vector<std::string> names;
    // A record whose view is already gone matches no layer and is left in the map.
    for (const auto& [n, v] : _mViewDic)
        if (IsOnLayer(n, canvas)) names.push_back(n);
    for (const auto& n : names)
        DestoryGameUI(n);
}

bool UIManager::IsTheUIShowing(std::string_view UIName) const {
    return std::find(_showingView.begin(), _showingView.end(), UIName) != _showingView.end();
}

UIBase* UIManager::GetUIByName(std::string_view UIName) const {
    auto it = _openedView.find(UIName);
    return it == _openedView.end() ? nullptr : it->second.get();
}

GameObject* UIManager::GetViewByName(std::string_view UIName) const {
    auto it = _mViewDic.find(UIName);
    // Null covers both an unrecorded name and a recorded view that has since been destroyed.
    return it == _mViewDic.end() ? nullptr : it->second.Get();
}

bool UIManager::IsUIOpened(std::string_view UIName) const {
    // Needs both halves but not visibility, so a closed panel kept for reuse still counts as
    // opened.
    return GetUIByName(UIName) && GetViewByName(UIName);
}

bool UIManager::IsUILoad(std::string_view UIName) const {
    return GetViewByName(UIName) != nullptr;
}

Transform* UIManager::LayerTransform(EUICanvas canvas) const {
    switch (canvas) {
    case EUICanvas::Middle:
        return _midUITransform.Get();
    case EUICanvas::Top:
        return _topUITransform.Get();
    default: // any other value is the bottom layer
        return _bottomUITransform.Get();
    }
}

bool UIManager::IsOnLayer(std::string_view name, EUICanvas canvas) const {
    GameObject* v = GetViewByName(name);
    Transform* layer = LayerTransform(canvas);
    // Judged by the view's actual parent rather than by the layer its logic object asks for.
    return v && layer && v->transform()->parent() == layer;
}

void UIManager::RemoveShowing(std::string_view name) {
    // Show adds a name just when it is absent, so removing one match is enough; a missing name
    // changes nothing.
    auto it = std::find(_showingView.begin(), _showingView.end(), name);
    if (it != _showingView.end()) _showingView.erase(it);
}
