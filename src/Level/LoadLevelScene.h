// Reloads the one game scene asynchronously and has the generator lay the level's road in it.
// The routine runs on the start-up object, which survives the reload.
#pragma once

#include "Platform/Core/Routine.h"
#include "Shell/Singleton.h"

#include <functional>

class LoadLevelScene : public Singleton<LoadLevelScene> {
public:
    // Starts the loading routine; `CallBack` runs once the road and the columns are done.
    void LoadLevelAsync(int index, std::function<void()> CallBack);

private:
    friend class Singleton<LoadLevelScene>;
    LoadLevelScene() = default;

    static Routine LoadLevel(int index, std::function<void()> CallBack);
};
