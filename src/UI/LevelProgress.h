// The level-number widget shared by the main menu and the in-game screen: "关卡{0}" in its
// level label, and the current and next numbers in their own labels.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/UIText.h"

#include <string>

class LevelProgress : public Component {
public:
    static constexpr const char* LevelFormat = "关卡{0}";

    LevelProgress() { SkipFrameCallbacks(); }

    Ref<UIText> textCurLevel;
    Ref<UIText> textNextLevel;
    Ref<UIText> textLevel;
    std::string strLevel; // kept for the templates; nothing reads it

    // The level label shows the level id.
    void SetValue(int curlv);
    // The two number labels show the current and the next level.
    void SetValue(int curlv, int nextlv);
};
