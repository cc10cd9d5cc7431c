// What the panel manager drives on a panel's logic object: set-up, show, close, destroy.
// Arguments for a show are UIParams (Shell/Screens.h).
#pragma once

#include "Shell/Screens.h"

#include <functional>

class Transform;

class IUIBase {
public:
    virtual ~IUIBase() = default;
    virtual void InitializeUI(Transform* uiRoot) = 0;
    virtual void ShowUI(const UIParams& paras) = 0;
    virtual void CloseUI(std::function<void()> callback) = 0;
    virtual void DestoryUI() = 0;
};
