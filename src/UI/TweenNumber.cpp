/*
 * Animates a number in a text label. Both TweenTo forms record the target and pass a starting
 * number to StartCount, which replaces the running tween with a new linear one.
 */
#include "UI/TweenNumber.h"

#include "Platform/Tween/Tweens.h"

#include <cstdlib>
#include <string>

namespace {
// The label's text as a whole number; 0 when it is not one.
int ParseInt(const std::string& s) {
    if (s.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be consumed: "120" gives 120, while "120k" stops at the k and gives 0.
    return (end && *end == '\0') ? static_cast<int>(v) : 0;
}
} // namespace

void TweenNumber::Awake() {
    _numText = GetComponent<UIText>();
}

void TweenNumber::TweenTo(int tonumber, float duration, float delay) {
    // Compares with the target rather than the displayed number, so repeating a call halfway
    // through does not restart the count.
    if (tonumber == _toNumber) return;
    _toNumber = tonumber;
    UIText* text = _numText.Get();
    StartCount(text ? ParseInt(text->text()) : 0, duration, delay);
}

void TweenNumber::TweenTo(int fromNumber, int tonumber, float duration, float delay) {
    _toNumber = tonumber;
    if (UIText* text = _numText.Get()) text->SetText(std::to_string(fromNumber));
    StartCount(fromNumber, duration, delay);
}

void TweenNumber::StartCount(int from, float duration, float delay) {
    // The previous count is stopped first; otherwise two tweens would write different numbers into
    // one label.
    _tweener.Kill();
    Ref<UIText> label = _numText;
    _tweener = Tweens::CounterInt(this, from, _toNumber, duration,
                                  [label](int v) {
                                      if (UIText* t = label.Get()) t->SetText(std::to_string(v));
                                  })
                   .SetEase(Ease::Linear)
                   .SetDelay(delay);
}
