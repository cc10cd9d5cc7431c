// Win or lose confetti with one emoji picked at random from the matching list.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Shell/Status.h"

#include <vector>

class ConfettiAnim : public Component {
public:
    ConfettiAnim() { SkipFrameCallbacks(); }

    Ref<GameObject> ConfettiAnimSuccess;
    Ref<GameObject> ConfettiAnimLost;
    std::vector<Ref<GameObject>> SuccessEmojis;
    std::vector<Ref<GameObject>> LostEmojis;

    // Victory and Fail play their set; other values do nothing.
    void PlayConfettiAnim(Status status);
    void PlaySuccessConfettiAnim();
    void PlayLostConfettiAnim();
};
