// Opens and closes every panel by name: makes the view from "Prefabs/UI/<name>" on its layer
// under "/UIRoot" and the logic object from the class registry on first show, keeps both after
// a close, drives the lifecycle callbacks and answers which panels are showing. Main thread only.
#pragma once

#include "Platform/Core/Ref.h"
#include "Shell/Singleton.h"
#include "UI/EUICanvas.h"
#include "UI/UIBase.h"
#include "UI/UIManager_GetUIClass.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Core/GameObject.h"
#include "Platform/UI/UiCamera.h"

class UIManager : public Singleton<UIManager> {
public:
    // Binds to "/UIRoot" with "BottomCanvas", "MiddleCanvas", "TopCanvas" and "UICamera"
    // (building that tree, kept across scene loads, when the scene has none). Panels of an
    // earlier engine are forgotten.
    void Initialize() override;
    // Destroys every panel's logic object (letting it drop what it registered) and forgets every
    // view, without touching "/UIRoot".
    void ForgetPanels();

    // Shows the panel; one already showing is only brought to the front (no callback, args dropped).
    // A name without a registered class or template is logged and shows nothing.
    void ShowGameUI(std::string_view UIName, const UIParams& args = {});
    // Closes a showing panel, then calls `callback`; nothing at all when it is not showing.
    void CloseGameUI(std::string_view UIName, std::function<void()> callback = {});
    // Closes (if showing), then destroys the logic object and the view.
    void DestoryGameUI(std::string_view UIName);
    // Close every showing panel (on that layer), in the order they were shown.
    void CloseAllGameUI();
    void CloseAllGameUIInCanvas(EUICanvas canvas);
    // Destroy every loaded panel (on that layer), showing or not.
    void DestroyAllGameUI();
    void DestroyAllGameUIInCanvas(EUICanvas canvas);

    [[nodiscard]] bool IsTheUIShowing(std::string_view UIName) const;
    [[nodiscard]] bool IsTheUICurrent(std::string_view UIName) const { return _currentView_Name == UIName; }
    // The existing logic object; never creates one.
    [[nodiscard]] UIBase* GetUIByName(std::string_view UIName) const;
    // Its logic object and its view both exist / its view exists (showing or not).
    [[nodiscard]] bool IsUIOpened(std::string_view UIName) const;
    [[nodiscard]] bool IsUILoad(std::string_view UIName) const;

    [[nodiscard]] const std::string& CurrentView_Name() const { return _currentView_Name; }
    [[nodiscard]] int ShowingViewCount() const { return static_cast<int>(_showingView.size()); }
    // Names of the showing panels, in the order they were shown.
    [[nodiscard]] const std::vector<std::string>& ShowingViews() const { return _showingView; }
    [[nodiscard]] Transform* BottomCanvas() const { return _bottomUITransform.Get(); }
    [[nodiscard]] Transform* MiddleCanvas() const { return _midUITransform.Get(); }
    [[nodiscard]] Transform* TopCanvas() const { return _topUITransform.Get(); }
    [[nodiscard]] UiCamera* UICamera() const { return _uiCamera.Get(); }
    // The view of a loaded panel, or nullptr.
    [[nodiscard]] GameObject* GetViewByName(std::string_view UIName) const;
    [[nodiscard]] UIManager_GetUIClass& ClassRegistry() { return _getUIClass; }

private:
    friend class Singleton<UIManager>;
    UIManager() = default;

    UIBase* GetGameUI(std::string_view name);
    void Show(GameObject* view, UIBase* ui, bool isNew, const UIParams& args);
    void PrepareView(GameObject* view);
    void DestroyNow(const std::string& name);
    [[nodiscard]] Transform* LayerTransform(EUICanvas canvas) const;
    [[nodiscard]] bool IsOnLayer(std::string_view name, EUICanvas canvas) const;
    void RemoveShowing(std::string_view name);

    std::string respath = "Prefabs/UI/";
    std::string _currentView_Name;
    std::map<std::string, Ref<GameObject>, std::less<>> _mViewDic;
    std::map<std::string, std::unique_ptr<UIBase>, std::less<>> _openedView;
    std::vector<std::string> _showingView;
    Ref<Transform> _bottomUITransform, _midUITransform, _topUITransform;
    Ref<UiCamera> _uiCamera;
    UIManager_GetUIClass _getUIClass;
};
