/*
 * Fills whichever of the three level labels are set, turning numbers into text; a label that is
 * not set is skipped silently.
 */
#include "UI/LevelProgress.h"

#include "Balance/TextFormat.h"

void LevelProgress::SetValue(int curlv) {
    if (UIText* t = textLevel.Get())
        t->SetText(TextFormat::Format(LevelFormat, static_cast<long long>(curlv)));
}

void LevelProgress::SetValue(int curlv, int nextlv) {
    if (UIText* t = textCurLevel.Get()) t->SetText(std::to_string(curlv));
    if (UIText* t = textNextLevel.Get()) t->SetText(std::to_string(nextlv));
}
