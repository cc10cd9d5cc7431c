// One floating damage number: written once per show, handed back when its animation ends.
#include "Enemy/HPItem.h"

#include "Enemy/HPManager.h"
#include "Platform/Animation/Animator.h"
#include "Platform/Core/GameObject.h"
#include "Platform/UI/UIText.h"
#include "Shell/Scheduler.h"

#include <charconv>
#include <string>

void HPItem::SetValue(int hp) {
    UIText* text = Txt_hp.Get();
    if (!text) return;
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, hp);
    (void)ec;
    text->SetText(std::string(buffer, end)); // short enough to stay in the string's own buffer
}

void HPItem::OnEnable() {
    // A reused number starts its rise again; an animator keeps its clip time across deactivation.
    if (Animator* animator = GetComponent<Animator>(); animator && !animator->states.empty())
        animator->Play(animator->defaultState.empty() ? std::string_view(animator->states.front().name)
                                                      : std::string_view(animator->defaultState));
}

void HPItem::OnStopAnimation() {
    gameObject()->SetActive(false);
    // One frame later, so the animator finishes the pass that called us before reuse.
    Scheduler::Instance().AddFrame(1, false, Extend::Event::MakeCallback<&HPItem::Recover>(this));
}

void HPItem::Recover() {
    if (HPManager* manager = HPManager::Instance()) manager->RecoveryItem(this);
}

bool HPItem::OnMessage(std::string_view method, std::string_view) {
    if (method != "OnStopAnimation") return false;
    OnStopAnimation();
    return true;
}
