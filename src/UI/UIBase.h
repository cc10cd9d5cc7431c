// Base of every panel's logic object: the fixed lifecycle (initialize, show then animate in,
// close then animate out, destroy) around the hooks a panel overrides, and the widget lookup
// the binding classes use. Not a scene object: it lives in the panel manager.
#pragma once

#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "UI/EUICanvas.h"
#include "UI/IUIBase.h"

#include <memory>
#include <string>
#include <string_view>

// A handle to a panel for callbacks that run later (a video's answer, a timer): it reads as
// null once that showing of the panel has ended (closed) or the panel is destroyed, so a late
// callback does nothing instead of acting on a closed or freed panel. Take it with Handle().
template <class T> class PanelRef {
public:
    PanelRef() = default;
    PanelRef(std::weak_ptr<const bool> showing, T* panel) : _showing(std::move(showing)), _panel(panel) {}
    [[nodiscard]] T* Get() const { return _showing.expired() ? nullptr : _panel; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    std::weak_ptr<const bool> _showing;
    T* _panel = nullptr;
};

class UIBase : public IUIBase {
public:
    static constexpr const char* NAME = "UIBase";

    void InitializeUI(Transform* uiRoot) final { OnInitialize(uiRoot); }
    void ShowUI(const UIParams& paras) final {
        _showing = std::make_shared<const bool>(true); // handles of an earlier showing stay dead
        OnShow(paras);
        DoShowAnimation();
    }
    void CloseUI(std::function<void()> callback) final {
        _showing.reset();
        OnClose();
        DoCloseAnimation(std::move(callback));
    }
    void DestoryUI() final {
        _showing.reset();
        OnDestory();
    }

    // A handle to this panel (pass `this`) that lives as long as the current showing.
    template <class Self> [[nodiscard]] PanelRef<Self> Handle(Self* self) const {
        return PanelRef<Self>(_showing, self);
    }

    // The layer the panel's view is placed on.
    [[nodiscard]] virtual EUICanvas GetUICanvas() const { return EUICanvas::Middle; }
    virtual void DoShowAnimation() {}
    // Must call `callback` exactly once when the panel may be hidden.
    virtual void DoCloseAnimation(std::function<void()> callback) {
        if (callback) callback();
    }
    // Runs once per created view, before the first OnShow.
    virtual void OnInitialize(Transform* /*uiRoot*/) {}
    virtual void OnShow(const UIParams& /*paras*/) {}
    virtual void OnClose() {}
    // Runs once when the panel is destroyed through the manager.
    virtual void OnDestory() {}

private:
    std::shared_ptr<const bool> _showing; // set while the panel shows

protected:
    // The child at `path` below `root`; logs an error naming the path when it is missing.
    static Transform* FindChild(Transform* root, std::string_view path) {
        Transform* t = root ? root->Find(path) : nullptr;
        if (!t)
            Log::Errorf("[UI] widget \"%.*s\" not found under \"%s\"", static_cast<int>(path.size()),
                        path.data(), root ? root->gameObject()->name.c_str() : "(no root)");
        return t;
    }
    // The object at `path` below `root`; logs an error when it is missing.
    static GameObject* FindObject(Transform* root, std::string_view path) {
        Transform* t = FindChild(root, path);
        return t ? t->gameObject() : nullptr;
    }
    // Component T of the child at `path`; logs an error when the child or the part is missing.
    template <class T> static T* FindWidget(Transform* root, std::string_view path) {
        Transform* t = FindChild(root, path);
        if (!t) return nullptr;
        T* w = t->gameObject()->GetComponent<T>();
        if (!w)
            Log::Errorf("[UI] widget \"%.*s\" has no %s", static_cast<int>(path.size()), path.data(),
                        typeid(T).name());
        return w;
    }
};
