#include "UI/PopAnimUIBase.h"

#include "Platform/Tween/Tweens.h"

void PopAnimUIBase::OnInitialize(Transform* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    if (uiRoot && uiRoot->childCount() > 1) _animTrans = uiRoot->GetChild(1);
}

void PopAnimUIBase::DoShowAnimation() {
    Transform* t = _animTrans.Get();
    if (!t) return;
    t->SetLocalScale(Vector3(0, 0, 0));
    Tweens::ScaleUniform(t, 1, ANIM_TIME).SetEase(Ease::OutBack);
}

void PopAnimUIBase::DoCloseAnimation(std::function<void()> callback) {
    Transform* t = _animTrans.Get();
    if (!t) {
        if (callback) callback();
        return;
    }
    // The completion must not reach back into this object: the panel may be destroyed first.
    Tweens::ScaleUniform(t, 0, ANIM_TIME).SetEase(Ease::InBack).OnComplete(std::move(callback));
}
