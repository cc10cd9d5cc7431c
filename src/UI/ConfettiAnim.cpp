/*
 * Shows a result effect by switching on a confetti object and one random emoji from the list that
 * goes with it; nothing here switches them off again.
 */
#include "UI/ConfettiAnim.h"

#include "Platform/Core/Random.h"

namespace {
void Play(const Ref<GameObject>& confetti, const std::vector<Ref<GameObject>>& emojis) {
    if (GameObject* c = confetti.Get()) c->SetActive(true);
    // Checked after the confetti, which therefore plays without emojis; an empty list has no valid
    // index to draw.
    if (emojis.empty()) return;
    if (GameObject* e = emojis[static_cast<size_t>(Random::Range(0, static_cast<int>(emojis.size())))].Get())
        e->SetActive(true);
}
} // namespace

void ConfettiAnim::PlayConfettiAnim(Status status) {
    if (status == Status::Victory)
        PlaySuccessConfettiAnim();
    else if (status == Status::Fail)
        PlayLostConfettiAnim();
}

void ConfettiAnim::PlaySuccessConfettiAnim() {
    Play(ConfettiAnimSuccess, SuccessEmojis);
}

void ConfettiAnim::PlayLostConfettiAnim() {
    Play(ConfettiAnimLost, LostEmojis);
}
