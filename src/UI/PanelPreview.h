// Opens any panel of the game as a player first meets it, for the layout dump, the layout test
// and screenshots: the in-run panels over the running level (the menu closed), the results
// screen with a won level, the skin prize with a skin, a hint with a text. Each call only
// does what a frame would start; the caller runs frames after it for animations to settle.
#pragma once

#include <string>
#include <vector>

class PanelPreview {
public:
    // Every registered panel, the menu first.
    [[nodiscard]] static std::vector<std::string> Panels();
    // How many states the walk shows of `panel` (the results screen: its result page, then its
    // reward page).
    [[nodiscard]] static int Pages(const std::string& panel);
    // Shows `panel` in its first state.
    static void Show(const std::string& panel);
    // Moves a shown panel to state `page` as the player would (pressing its button).
    static void ShowPage(const std::string& panel, int page);
    // Frames to run after Show or ShowPage before the panel is at rest.
    [[nodiscard]] static int SettleFrames(const std::string& panel, int page);
    // Closes it again (and whatever it opened), back to the menu.
    static void Close(const std::string& panel);
};

#include "Platform/Core/Component.h"

// Drives PanelPreview inside the windowed game (squadrun --panel NAME [--page N]): waits for
// the menu, shows the panel, moves it to its page, then leaves it on screen.
class PanelPreviewDriver : public Component {
public:
    std::string panel;
    int page = 0;
    void Update() override;

private:
    int _step = 0;
    int _wait = 0;
};
