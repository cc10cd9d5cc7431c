// The start-up component on the scene object "Main": brings the long-lived managers up in a
// fixed order, launches the first level, then drives the scheduler once per frame.
#pragma once

#include "Platform/Core/Routine.h"
#include "Shell/MonoSingleton.h"

class Main : public MonoSingleton<Main> {
public:
    // Main is always found by the scene search; it does not register itself on creation.
    Main() : MonoSingleton<Main>(false) {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Starts the current level's load with the menu over it, plays the music, and once tells of
    // a save restored from a damaged one. Start calls it after the managers are up.
    void LaunchGame();

private:
    static void SaveStore();
    // Says once, after the loading screen, that progress came back from the previous save.
    static Routine TellRestoredSave();
};
