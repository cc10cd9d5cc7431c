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
    // instead: the player hears of it once.
    if (PlayerPrefs::TakeRestoredNotice())
        Screens::Instance().ShowHint(std::string(Const::Str_StoreRestored));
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

void Main::SaveStore() {
    PlayerPrefs::Save();
}
