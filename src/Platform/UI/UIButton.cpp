// Button events, click sound and cool-down.

#include "Platform/UI/UIButton.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Tween/Tweens.h"
#include "Platform/UI/CanvasGroup.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/UiSystem.h"

// Turns pointer callbacks into button events, a scale punch, a sound and a cool-down. Pressing
// stores the current scale and tweens to a smaller one, and releasing tweens back to the stored
// one. Touches and code share Click, which plays the sound, starts the cool-down and raises
// onClick last; UiSystem later ends the cool-down through EndCooldown.
UIButton::UIButton() {
    SkipFrameCallbacks();
}

Graphic* UIButton::HitGraphic() const {
    if (auto* img = GetComponent<Image>()) return img;
    return targetGraphic.Get();
}

bool UIButton::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(transform());
}

void UIButton::EndCooldown() {
    if (Graphic* g = HitGraphic()) g->raycastTarget = true;
}

void UIButton::OnPointerEnter(const PointerEventData&) {
    if (IsInteractable()) onHover.Invoke(true);
}
void UIButton::OnPointerExit(const PointerEventData&) {
    if (IsInteractable()) onHover.Invoke(false);
}
void UIButton::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    // `_pressed` keeps a second press without a release from storing the shrunk scale as the rest
    // scale.
    if (punch && !_pressed) {
        _pressed = true;
        Tweens::Kill(transform());
        _restScale = transform()->localScale();
        PunchTo(kPressedScale, 0.06f);
    }
    onPress.Invoke(true);
}
void UIButton::OnPointerUp(const PointerEventData&) {
    // Done before the interactable test, so a button disabled under the finger still springs back.
    if (_pressed) {
        _pressed = false;
        PunchTo(1, 0.18f);
    }
    if (IsInteractable()) onPress.Invoke(false);
}

void UIButton::PunchTo(float scale, float seconds) {
    Tweens::Kill(transform());
    // Only x and y shrink: a rest scale of 2 goes to 1.8 at 0.9, and z stays as it was.
    Vector3 to{_restScale.x * scale, _restScale.y * scale, _restScale.z};
    Tweens::Scale(transform(), to, seconds)
        .SetEase(scale < 1 ? Ease::OutQuad : Ease::OutBack)
        .SetUpdate(true);
}
void UIButton::OnPointerClick(const PointerEventData&) {
    Click();
}

void UIButton::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (_needSound) {
        // The default is stored, so btnSound() returns it from then on.
        if (_btnSound.empty()) _btnSound = kDefaultSound;
        if (clickSoundHook) clickSoundHook(_btnSound);
    }
    // Started before onClick, so a handler that destroys the button leaves a scheduled cool-down
    // for OnDestroy to cancel. It holds back touches only; Click itself does not test it.
    if (_cdTimer > 0) {
        if (Graphic* g = HitGraphic())
            g->raycastTarget = false;
        else
            Log::Warning("[UI] 按钮的碰撞检测图片为空，可能导致按钮CD控制失败");
        Engine::Current().System<UiSystem>().ScheduleCooldown(this, _cdTimer);
    }
    onClick.Invoke();
}

void UIButton::OnDisable() {
    // A button hidden under the finger must not come back shrunk.
    if (_pressed) {
        _pressed = false;
        Tweens::Kill(transform());
        transform()->SetLocalScale(_restScale);
    }
}

void UIButton::OnDestroy() {
    onClick.RemoveAllListeners();
    onHover.RemoveAllListeners();
    onPress.RemoveAllListeners();
    // FindSystem may return null, for which there is nothing to cancel.
    if (auto* ui = Engine::Current().FindSystem<UiSystem>()) ui->CancelCooldown(this);
}
