// The settings panel "SettingUI" (top layer): the vibration switch, the sound switch (sound
// effects and music together), and the host's user centre. Each pair of buttons shows the
// one that turns the switch the other way; switches are stored and applied at once.
#pragma once

#include "Platform/Core/Ref.h"
#include "Platform/UI/UIButton.h"
#include "UI/UIBase.h"

class SettingUIBase : public UIBase {
public:
    [[nodiscard]] EUICanvas GetUICanvas() const override { return EUICanvas::Top; }
    void OnInitialize(Transform* uiRoot) override;

protected:
    Ref<Transform> Tran_UIRoot;
    Ref<UIButton> Btn_Close;
    Ref<UIButton> Btn_VibrateOn, Btn_VibrateOff;
    Ref<UIButton> Btn_SoundOn, Btn_SoundOff;
    Ref<UIButton> Btn_UserCenter;
};

class SettingUI : public SettingUIBase {
public:
    static constexpr const char* NAME = "SettingUI";

    void OnInitialize(Transform* uiRoot) override;
    void OnShow(const UIParams& paras) override;

    // "On" shows while the switch is off, "Off" while it is on.
    void UpdateVibrateBtn(bool state);
    void UpdateSoundBtn(bool state);

private:
    void FlipVibration();
    void FlipSound();
};
