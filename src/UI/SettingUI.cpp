/*
 * Finds the settings panel's buttons by path, wires their clicks and keeps each on/off pair in
 * step with the service that owns the switch. The panel holds no switch state of its own: OnShow
 * reads the services, and a flip writes to the service and then redraws from it. OnInitialize
 * fills the button references that both paths use.
 */
#include "UI/SettingUI.h"

#include "Services/InlandSdkTools.h"
#include "Services/SoundManager.h"
#include "Services/VibratorTool.h"
#include "UI/UIManager.h"

void SettingUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Tran_UIRoot = uiRoot;
    Btn_Close = FindWidget<UIButton>(uiRoot, "BG/Close");
    Btn_VibrateOn = FindWidget<UIButton>(uiRoot, "BG/Vibration/VibrateOn");
    Btn_VibrateOff = FindWidget<UIButton>(uiRoot, "BG/Vibration/VibrateOff");
    Btn_SoundOn = FindWidget<UIButton>(uiRoot, "BG/Sound/SoundOn");
    Btn_SoundOff = FindWidget<UIButton>(uiRoot, "BG/Sound/SoundOff");
    Btn_UserCenter = FindWidget<UIButton>(uiRoot, "BG/UserCenter");
}

void SettingUI::OnInitialize(Transform* uiRoot) {
    SettingUIBase::OnInitialize(uiRoot);
    GameObject* owner = uiRoot ? uiRoot->gameObject() : nullptr;
    // A button that was not found is skipped, so the remaining ones still get their listeners.
    auto wire = [owner](const Ref<UIButton>& button, std::function<void()> action) {
        if (UIButton* b = button.Get()) b->onClick.AddListener(std::move(action), owner);
    };
    wire(Btn_Close, [] { UIManager::Instance().CloseGameUI(NAME); });
    wire(Btn_VibrateOn, [this] { FlipVibration(); });
    wire(Btn_VibrateOff, [this] { FlipVibration(); });
    wire(Btn_SoundOn, [this] { FlipSound(); });
    wire(Btn_SoundOff, [this] { FlipSound(); });
    // The SDK instance is looked up at each press, not at wiring time; without one the press does
    // nothing.
    wire(Btn_UserCenter, [] {
        if (InlandSdkTools* sdk = InlandSdkTools::instance()) sdk->ShowUserCenter();
    });
}

// Without its service a switch is drawn as on, so the Off button shows, though pressing it then
// changes nothing.
void SettingUI::OnShow(const UIParams&) {
    VibratorTool* vibration = VibratorTool::Instance();
    SoundManager* sound = SoundManager::Instance();
    UpdateVibrateBtn(vibration ? vibration->VibrateState : true);
    UpdateSoundBtn(sound ? sound->SoundOn : true);
}

void SettingUI::UpdateVibrateBtn(bool state) {
    if (UIButton* b = Btn_VibrateOn.Get()) b->gameObject()->SetActive(!state);
    if (UIButton* b = Btn_VibrateOff.Get()) b->gameObject()->SetActive(state);
}

void SettingUI::UpdateSoundBtn(bool state) {
    if (UIButton* b = Btn_SoundOn.Get()) b->gameObject()->SetActive(!state);
    if (UIButton* b = Btn_SoundOff.Get()) b->gameObject()->SetActive(state);
}

void SettingUI::FlipVibration() {
    VibratorTool* vibration = VibratorTool::Instance();
    if (!vibration) return;
    vibration->SetVibatorState(!vibration->VibrateState);
    // The state is read back after the call, so the buttons show what the tool now holds.
    UpdateVibrateBtn(vibration->VibrateState);
}

void SettingUI::FlipSound() {
    SoundManager* sound = SoundManager::Instance();
    if (!sound) return;
    // Each switch flips from its own state; the buttons follow the sound switch.
    sound->SetSoundState(!sound->SoundOn);
    sound->SetMusicState(!sound->MusicOn);
    UpdateSoundBtn(sound->SoundOn);
}
