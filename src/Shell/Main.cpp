#include "Shell/Main.h"

#include "Balance/Const.h"
#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Platform/Core/Time.h"
#include "Platform/Input/Input.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameADManager.h"
#include "Services/GameAnalyticManager.h"
#include "Services/InlandSdkTools.h"
#include "Services/SoundManager.h"
#include "Shell/Scheduler.h"
#include "Shell/Screens.h"
#include "UI/UIManager.h"

void Main::Awake() {
    // Later managers rely on earlier ones (the profile reads tables, skins read the profile).
    ConfigManger::Instance().Initialize();
    SoundManager::Instance()->Initialize();
    UIManager::Instance().Initialize();
    PlayerData::Instance().Initialize();
    SkinManager::Instance().Initialize();
    ScriptConfigManager::Instance().Initialize();
}

void Main::Start() {
    Application::targetFrameRate = 60;
    LevelManager::Instance().Initialize();
    InlandSdkTools::instance()->Initialize();
    GameADManager::Instance()->Initialize();
    GameAnalyticManager::Instance()->Initialize();
    LaunchGame();
}

void Main::LaunchGame() {
    LevelManager::Instance().LanuchGame();
    SoundManager::Instance()->PlayMusic("bgm");
    // The save was damaged and the previous one (or what could be salvaged) was loaded
    // instead: the player hears of it once, where the loading screen does not hide it.
    if (PlayerPrefs::TakeRestoredNotice()) StartRoutine(TellRestoredSave());
}

void Main::Update() {
    Scheduler::Instance().Update();
    // The back key saves first, so a host that ends the process at once loses nothing.
    if (Input::GetKeyDown(KeyCode::Escape)) {
        SaveStore();
        InlandSdkTools::instance()->ExitSDK();
    }
}

void Main::OnApplicationPause(bool) {
    SaveStore();
}

void Main::OnApplicationQuit() {
    SaveStore();
    MonoSingleton<Main>::OnApplicationQuit();
}

Routine Main::TellRestoredSave() {
    co_await NextFrame(); // the level load shows its loading screen first
    co_await WaitUntil([] { return !Screens::Instance().IsTheUIShowing("LoadingUI"); });
    Screens::Instance().ShowHint(std::string(Const::Str_StoreRestored));
}

void Main::SaveStore() {
    PlayerPrefs::Save();
}
