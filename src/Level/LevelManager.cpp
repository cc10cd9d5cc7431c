// Level progression and the run's picked skills.
#include "Level/LevelManager.h"

#include "Balance/ScriptConfigManager.h"
#include "Enemy/SkillManager.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LoadLevelScene.h"
#include "Player/PlayerData.h"
#include "Player/SkinManager.h"
#include "Services/GameAnalyticManager.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Shell/Screens.h"

#include <algorithm>

void LevelManager::Initialize() {
    // Reads the profile for the default, so the player data has to be loaded before this runs.
    LevelID = PrefsInt("LevelID1", PlayerData::Instance().SceneLevel.GetValue());
    PlayerData::ClampStored(LevelID, 1, PlayerData::kMaxLevel);
    // A skin trial redresses the squad through here: the skin manager sits below the level folder.
    SkinManager::Instance().redressSquad = [this] {
        // The lambda keeps `this`, which is valid because the manager lives for the whole process.
        ChangeRoleSkin();
        ChangeGunSkin();
    };
}

int LevelManager::CurrentLevel() const {
    return std::max(1, LevelID.GetValue());
}

void LevelManager::LanuchGame() {
    // The load is asynchronous: the menu is requested without waiting for it, and SceneLoadFinish
    // prepares the level when it ends.
    LoadLevelScene::Instance().LoadLevelAsync(CurrentLevel(), [this] { SceneLoadFinish(); });
    Screens::Instance().ShowGameUI("MenuUI");
    // Only when a claim is due today: after today's claim the panel waits for tomorrow.
    if (PlayerData::Instance().CanGetSign(DateTime::Now())) Screens::Instance().ShowGameUI("SignInUI");
}

void LevelManager::ReStartGame() {
    LanuchGame();
}

void LevelManager::ToNextLevel() {
    // Capping before adding keeps the result within kMaxLevel: level 7 becomes 8, and kMaxLevel
    // stays kMaxLevel.
    LevelID.SetValue(std::min(LevelID.GetValue(), PlayerData::kMaxLevel - 1) + 1);
    // Stored before the menu shows: the menu decides from it whether the upgrades are offered.
    PlayerData::Instance().SceneLevel.SetValue(LevelID.GetValue());
    Screens::Instance().ShowGameUI("MenuUI");
    // CurrentLevel() reads the number raised above, so this loads the new level.
    LoadLevelScene::Instance().LoadLevelAsync(CurrentLevel(), [this] { SceneLoadFinish(); });
}

void LevelManager::SceneLoadFinish() {
    // The squad comes first because the horde is spawned against a prepared scene. The road must
    // already be built, as GeneratorZombie uses the column sum computed at its end.
    if (LevelController* lc = LevelController::Instance()) lc->InitScene();
    if (LevelGenerator* generator = LevelGenerator::Instance()) generator->GeneratorZombie(CurrentLevel());
}

void LevelManager::StartLevel() {
    if (GameAnalyticManager* analytics = GameAnalyticManager::Instance())
        analytics->LevelStart(CurrentLevel(), 1, "main");
    // Cleared before the game screen opens and the squad starts, so no skill of the previous run
    // is carried over.
    ClearSkill();
    Screens::Instance().ShowGameUI("GameUI");
    if (LevelController* lc = LevelController::Instance()) lc->OnStartGame();
}

void LevelManager::ClearSkill() {
    LevelSkill.clear();
    // Sent after the list has changed, so listeners that read LevelSkill see its new content.
    MessageCenter::SendMessage(MessageID::UPDATE_LEVELSKILL);
}

void LevelManager::SetLevelSkill(const Config::SkillData& skilldata) {
    LevelSkill.push_back(skilldata);
    MessageCenter::SendMessage(MessageID::UPDATE_LEVELSKILL);
}

void LevelManager::UseLevelSkill(uint32_t skillid) {
    auto it = std::find_if(LevelSkill.begin(), LevelSkill.end(),
                           [skillid](const Config::SkillData& s) { return s.ID == skillid; });
    // Only the first match is used: with the same id picked twice, one entry remains for a later
    // call.
    if (it == LevelSkill.end()) return;
    // `it` is still needed after this call, so Create must not add to or remove from LevelSkill.
    SkillManager::Instance().Create(skillid);
    LevelSkill.erase(it);
}

void LevelManager::StartReward(int number) {
    LevelController* lc = LevelController::Instance();
    if (!lc) return;
    const int initial = ScriptConfigManager::Instance().InitRoleNumberConfig.GetDataByLevelID(CurrentLevel());
    // With a reward of 3 and an initial number of 2, every soldier gets 6.
    lc->ForceUpNumber(number * initial);
}

void LevelManager::ChangeRoleSkin() {
    if (LevelController* lc = LevelController::Instance()) lc->ChangeRoleSkin();
}

void LevelManager::ChangeGunSkin() {
    if (LevelController* lc = LevelController::Instance()) lc->ChangeRoleGun();
}
