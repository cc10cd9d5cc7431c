// Reloads the one game scene asynchronously and has the generator lay the level's road in it.
// The routine runs on the start-up object, which survives the reload. A level that is not
// ready after a bounded wait (a scene or template that cannot be used) is given up visibly:
// a log line naming what is missing, the menu and a hint, never an endless loading screen.
#pragma once

#include "Platform/Core/Routine.h"
#include "Shell/Singleton.h"

#include <cstdint>
#include <functional>

class LoadLevelScene : public Singleton<LoadLevelScene> {
public:
    // Real seconds a load may take from the scene reload until the squad stands ready.
    static constexpr float kReadySeconds = 10.0f;

    // Starts the loading routine; `CallBack` runs once the road and the columns are done.
    void LoadLevelAsync(int index, std::function<void()> CallBack);

    // The level of the scene is built and its squad prepared.
    [[nodiscard]] static bool LevelReady();
    // The latest load gave up (until the next load starts).
    [[nodiscard]] bool failed() const { return _failed; }

private:
    friend class Singleton<LoadLevelScene>;
    LoadLevelScene() = default;

    static Routine LoadLevel(int index, std::function<void()> CallBack);

    uint64_t _loads = 0; // counts started loads, so an old routine never judges a newer load
    bool _failed = false;
};
