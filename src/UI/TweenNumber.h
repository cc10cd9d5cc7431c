// A label that counts to a number: an integer tween writes every step into the label.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Tween/Tween.h"
#include "Platform/UI/UIText.h"

class TweenNumber : public Component {
public:
    TweenNumber() { SkipFrameCallbacks(); }

    void Awake() override;
    // Counts from the label's number to `tonumber`; a no-op when already heading there.
    void TweenTo(int tonumber, float duration, float delay);
    // Writes `fromNumber`, then counts from it.
    void TweenTo(int fromNumber, int tonumber, float duration, float delay);

    [[nodiscard]] int toNumber() const { return _toNumber; }

private:
    void StartCount(int from, float duration, float delay);

    Ref<UIText> _numText;
    int _toNumber = 0;
    Tween _tweener;
};
