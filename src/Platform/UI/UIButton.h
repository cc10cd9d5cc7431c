// The game's button: click, hover and press events, a press punch (the button shrinks a little
// under the finger and springs back on release, on the real clock so it also works while the
// game is paused), a click sound through a hook the game sets, and a click cool-down that turns off touches
// on its hit graphic for CDTimer seconds (scaled clock). The cool-down runs in the UI system, so a button
// clicked just before its panel hides still comes back.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"
#include "Platform/UI/UiEvent.h"
#include "Platform/UI/UiPointerHandler.h"

#include <functional>
#include <string>

class Graphic;
template <class T> class TypeBuilder;

class UIButton : public Component, public UiPointerHandler {
public:
    UIButton();

    // Plays a one-shot sound by name; set by the game (its sound manager). Unset: silent.
    static inline std::function<void(const std::string&)> clickSoundHook;
    static constexpr const char* kDefaultSound = "ButtonSound";

    bool interactable = true;
    bool punch = true; // the press feedback; off for large invisible touch areas
    static constexpr float kPressedScale = 0.9f;
    Ref<Graphic> targetGraphic; // hit graphic when the object has no Image of its own
    UiEvent<> onClick;
    UiEvent<bool> onHover; // true on enter, false on leave
    UiEvent<bool> onPress; // true on press, false on release

    // Adds (true) or removes (false) the click sound.
    void SetBtnNeedSound(bool needSound) { _needSound = needSound; }
    void SetBtnSound(const std::string& sound, bool needSound) {
        _btnSound = sound;
        SetBtnNeedSound(needSound);
    }
    [[nodiscard]] const std::string& btnSound() const { return _btnSound; }
    [[nodiscard]] bool needSound() const { return _needSound; }
    [[nodiscard]] float CDTimer() const { return _cdTimer; }
    // 0 or less removes the cool-down (a pending re-enable still runs).
    void SetCDTimer(float seconds) { _cdTimer = seconds; }

    // The graphic whose touches the cool-down switches: the object's Image, else targetGraphic.
    [[nodiscard]] Graphic* HitGraphic() const;
    // Own flag and every CanvasGroup above.
    [[nodiscard]] bool IsInteractable() const;
    // Called by the UI system when the cool-down is over.
    void EndCooldown();

    [[nodiscard]] bool WantsPress() const override { return true; }
    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;
    // Clicks in code (tests, scripted hosts) go through the same path as touches.
    void Click();

    void OnDisable() override;
    void OnDestroy() override;

    static void Reflect(TypeBuilder<UIButton>& t);

private:
    void PunchTo(float scale, float seconds);

    Vector3 _restScale{1, 1, 1}; // the scale the punch springs back to
    bool _pressed = false;
    std::string _btnSound;
    bool _needSound = true;
    float _cdTimer = 0.5f;
};

// Plays the button sound when its object is clicked (for widgets that are not UIButtons).
class UIClickSound : public Component, public UiPointerHandler {
public:
    UIClickSound() { SkipFrameCallbacks(); }
    [[nodiscard]] bool WantsPress() const override { return true; }
    void OnPointerClick(const PointerEventData&) override {
        if (UIButton::clickSoundHook) UIButton::clickSoundHook(UIButton::kDefaultSound);
    }
};
