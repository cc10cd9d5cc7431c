// Entry point for short messages to the player (the hint panel) and for the loading screen,
// which stays up at least one second once shown.
#pragma once

#include "Shell/Singleton.h"

#include <functional>
#include <string>
#include <vector>

class HintManager : public Singleton<HintManager> {
public:
    static constexpr const char* STRING_EMPTY = "";
    static constexpr float MIN_LOADING_TIME = 1.0f;

    // Shows "HintUI" if needed and hands it the text ("main#icon#second" for an icon line).
    void ShowHint(const std::string& info);
    // Shows "LoadingUI"; the one-second minimum counts from here, in game time.
    void ShowLoading();
    // Closes "LoadingUI" and calls `closeCallback` once the loading screen has been up 1 s.
    void CloseLoading(std::function<void()> closeCallback);
    // Not used by this game.
    void ShowMessageBox(const std::string& content, std::function<void()> yesCallback,
                        std::function<void()> noCallback, const std::string& yesStr,
                        const std::string& noStr);

private:
    friend class Singleton<HintManager>;
    HintManager() = default;
    void CloseLoadingNow();

    float _showLoadingTime = 0;
    std::vector<std::function<void()>> _pendingClose;
};
