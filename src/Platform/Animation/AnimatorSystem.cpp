// The animator walk. Animators enabled during the walk join next frame; disabled ones leave
// a hole that is closed after it.
#include "Platform/Animation/AnimatorSystem.h"

#include "Platform/Animation/Animator.h"

void AnimatorSystem::Add(Animator* animator) {
    if (animator->_systemSlot >= 0) return;
    animator->_systemSlot = static_cast<int>(_animators.size());
    _animators.emplace_back(animator);
    ++_count;
}

void AnimatorSystem::Remove(Animator* animator) {
    int slot = animator->_systemSlot;
    if (slot < 0) return;
    animator->_systemSlot = -1;
    _animators[slot].Reset();
    _holes = true;
    --_count;
}

void AnimatorSystem::Animate(float scaledDt, float unscaledDt) {
    size_t n = _animators.size();
    for (size_t i = 0; i < n; ++i) {
        Animator* a = _animators[i].Get();
        if (!a || !a->IsAlive() || !a->isActiveAndEnabled()) continue;
        a->Advance(a->unscaledTime ? unscaledDt : scaledDt);
    }
    if (!_holes) return;
    _holes = false;
    size_t kept = 0;
    for (size_t i = 0; i < _animators.size(); ++i) {
        Animator* a = _animators[i].Get();
        if (!a) continue; // removed, or destroyed without a disable
        a->_systemSlot = static_cast<int>(kept);
        _animators[kept++] = _animators[i];
    }
    _animators.resize(kept);
    _count = static_cast<int>(kept);
}
