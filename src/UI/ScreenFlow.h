// Drives the core loop's screens in a headless run the way a player would: finds a widget by
// its panel and path, taps the centre of its rectangle, and presses through the menu's Start,
// the start reward and the results screen. Shared by squadrun-sim and the scenario tests.
#pragma once

#include "Platform/Core/Vector2.h"

#include <string>

class GameObject;
class HeadlessApp;

class ScreenFlow {
public:
    // Makes sure touches reach the panels (an EventSystem on "/UIRoot").
    explicit ScreenFlow(HeadlessApp& app);

    // The widget at `path` below a panel's view ("" is the view itself), or null.
    [[nodiscard]] static GameObject* Widget(const std::string& panel, const std::string& path);
    // Screen pixels at the centre of the widget's rectangle.
    [[nodiscard]] static Vector2 ScreenPoint(GameObject* widget);
    // Taps the widget if it is on screen; false (and nothing tapped) otherwise.
    bool Tap(const std::string& panel, const std::string& path);
    // Runs frames until `panel` shows (true) or `maxFrames` ran (false).
    bool WaitFor(const std::string& panel, int maxFrames);

    // The daily pop-ups that lie over the menu or the results screen, answered as a player in a
    // hurry would: today's sign-in claimed plainly, the box round and the level gift closed.
    // True when none of them is left showing.
    bool DismissDaily();
    // Menu Start (after DismissDaily), then the start reward: its video when `takeVideo` (the host is
    // answered as having played it), else its close button. True once the run has begun.
    bool PressStart(bool takeVideo);
    // Skill choice: once it has opened, takes the selected skill (true too when it closed by
    // itself meanwhile). False when it is not showing or its button could not be tapped.
    bool ChooseSkill();
    // In-game screen: taps the first skill button that shows (the run's first skill). False
    // when none shows.
    bool UseSkill();
    // Results screen: Next, then the plain reward once the buttons show; runs until the screen
    // has closed after its coin flight. False when a step could not be taken in `maxFrames`.
    bool TakeReward(int maxFrames);

    // Frames this helper ran.
    [[nodiscard]] int frames() const { return _frames; }

private:
    void Run(int n);
    bool WaitActive(const std::string& panel, const std::string& path, int maxFrames);

    HeadlessApp& _app;
    int _frames = 0;
};
