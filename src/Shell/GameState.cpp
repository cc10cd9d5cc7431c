/*
 * Undoes, holder by holder, state that would otherwise leak from one run into the next within a
 * process. The singletons are emptied through their own methods rather than destroyed.
 */
#include "Shell/GameState.h"

#include "Config/ConfigManger.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Platform/Core/Time.h"
#include "Player/GameClock.h"
#include "Player/SkinManager.h"
#include "Shell/MessageCenter.h"
#include "Shell/Scheduler.h"
#include "Shell/Screens.h"
#include "UI/UIManager.h"

void GameState::ResetForTests() {
    // Panels first: they unsubscribe from messages and the scheduler as they go.
    UIManager::Instance().ForgetPanels();
    Screens::Register(nullptr);
    MessageCenter::Clear();
    Scheduler::Instance().Clear();
    ConfigManger::Instance().Clear();
    LevelManager::Instance().LevelSkill.clear();
    SkinManager::Instance().ResetTryOut();
    LevelRun::Unseed();
    GameClock::UseSystemClock();
    // Time scale is static, so a value left by one test would carry into the next.
    Time::timeScale = 1;
}
