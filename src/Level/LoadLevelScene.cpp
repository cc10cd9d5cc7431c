// The level loading routine: loading screen, scene reload, road, loading screen off, then a
// bounded wait for the squad after which a level that never became ready is given up.
#include "Level/LoadLevelScene.h"

#include "Balance/Const.h"
#include "Balance/TextFormat.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Resources/SceneManager.h"
#include "Shell/RoutineHost.h"
#include "Shell/Screens.h"

#include <string>
#include <utility>

namespace {
// What keeps the level from being ready, naming the asset at fault.
std::string NotReadyReason(int index) {
    LevelGenerator* generator = LevelGenerator::Instance();
    if (!generator) return "scene \"Scenes/Game\" did not load or has no LevelGenerator";
    if (!generator->isBuilt()) return "the road of level " + std::to_string(index) + " was not built";
    LevelController* lc = LevelController::Instance();
    if (!lc) return "scene \"Scenes/Game\" has no LevelController";
    return "the squad has no soldier (template \"" +
           TextFormat::Format(Const::Path::SkinModelShow, "Player") + "\")";
}
} // namespace

bool LoadLevelScene::LevelReady() {
    LevelGenerator* g = LevelGenerator::Instance();
    LevelController* lc = LevelController::Instance();
    return g && g->isBuilt() && lc && lc->RoleNumber() > 0;
}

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
    LoadLevelScene& self = Instance();
    const uint64_t thisLoad = ++self._loads;
    self._failed = false;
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

    // The road is built over the next frames; real time bounds the wait, so a paused game
    // (time scale 0) is judged as fairly as a running one.
    float waited = 0;
    while (!LevelReady() && waited < kReadySeconds && self._loads == thisLoad) {
        co_await NextFrame();
        waited += Time::unscaledDeltaTime;
    }
    if (self._loads != thisLoad || LevelReady()) co_return;
    self._failed = true;
    Log::Errorf("[Level] level %d could not be prepared within %.0f s: %s", index, kReadySeconds,
                NotReadyReason(index).c_str());
    // Back to the menu with word to the player, whatever covered it.
    Screens::Instance().CloseLoading({});
    Screens::Instance().ShowGameUI("MenuUI");
    Screens::Instance().ShowHint(std::string(Const::Str_LevelLoadFailed));
}
