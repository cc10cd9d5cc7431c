// Pop-up panels: the view's second child scales in with an overshoot when shown and shrinks
// away before the panel hides. A view with a single child shows and hides without animation.
#pragma once

#include "Platform/Core/Ref.h"
#include "UI/UIBase.h"

class PopAnimUIBase : public UIBase {
public:
    static constexpr float ANIM_TIME = 0.3f;

    void OnInitialize(Transform* uiRoot) override;
    void DoShowAnimation() override;
    void DoCloseAnimation(std::function<void()> callback) override;

protected:
    Ref<Transform> _animTrans;
};
