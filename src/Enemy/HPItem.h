// One floating damage number. Its template's animation ends by calling OnStopAnimation,
// which hands the number back to HPManager for reuse.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

class UIText;

class HPItem : public Component {
public:
    HPItem() { SkipFrameCallbacks(); }

    Ref<UIText> Txt_hp;

    // Plain decimal, no suffix or grouping.
    void SetValue(int hp);
    void OnStopAnimation();
    void OnEnable() override;
    bool OnMessage(std::string_view method, std::string_view text) override;

private:
    void Recover(); // one frame after the animation ended
};
