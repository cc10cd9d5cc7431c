// What the panel manager drives on a panel's logic object: set-up, show, close, destroy.
// Arguments for a show travel as an array of values of any type (bool, int, records...).
#pragma once

#include <any>
#include <functional>
#include <vector>

class Transform;

using UIParams = std::vector<std::any>;

class IUIBase {
public:
    virtual ~IUIBase() = default;
    virtual void InitializeUI(Transform* uiRoot) = 0;
    virtual void ShowUI(const UIParams& paras) = 0;
    virtual void CloseUI(std::function<void()> callback) = 0;
    virtual void DestoryUI() = 0;
};
