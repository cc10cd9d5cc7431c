// The level loading routine: loading screen, scene reload, road, loading screen off.
#include "Level/LoadLevelScene.h"

#include "Level/LevelGenerator.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/SceneManager.h"
#include "Shell/RoutineHost.h"
#include "Shell/Screens.h"

#include <utility>

void LoadLevelScene::LoadLevelAsync(int index, std::function<void()> CallBack) {
    Component* host = MainRoutineHost();
    if (!host) {
        Log::Error("[Level] no \"Main\" object to run the level load on");
        return;
    }
    // Main survives the reload, so the routine outlives the scene it replaces.
    host->StartRoutine(LoadLevel(index, std::move(CallBack)));
}

Routine LoadLevelScene::LoadLevel(int index, std::function<void()> CallBack) {
    Screens::Instance().ShowLoading();
    co_await WaitForEndOfFrame();
    AsyncOperationPtr load = SceneManager::LoadSceneAsync("Game");
    co_await load;
    co_await WaitForSeconds(0.1f);
    // Templates stay cached: the pools are keyed by template and outlive the scene's objects.
    if (LevelGenerator* generator = LevelGenerator::Instance()) {
        generator->GeneratorScene(index, [cb = std::move(CallBack)] {
            if (cb) cb();
        });
    } else {
        Log::Error("[Level] scene \"Game\" has no LevelGenerator; the road is not built");
    }
    Screens::Instance().CloseLoading({});
}
