// The level the player is on and the moves between levels: launch, restart, next level, run
// start, and the skills picked for the current run. Lives for the whole process.
#pragma once

#include "Config/SkillData.h"
#include "Player/PrefsInt.h"
#include "Shell/Singleton.h"

#include <cstdint>
#include <memory>
#include <vector>

class LevelManager : public Singleton<LevelManager> {
public:
    // Current level number, 1-based, stored under "LevelID1"; empty until Initialize.
    PrefsInt LevelID;
    // Skills picked for this run, in pick order (duplicates allowed).
    std::vector<Config::SkillData> LevelSkill;

    // Binds LevelID; its default is the profile's SceneLevel at this moment.
    void Initialize() override;
    // Loads the current level and shows the menu (and the sign-in when a claim is due).
    void LanuchGame();
    // The same as LanuchGame: the current level loads again under the menu.
    void ReStartGame();
    // After a won run: level + 1, stored at once, then the menu and the load.
    void ToNextLevel();
    // Every level load ends here: the squad is prepared, then the horde is spawned.
    void SceneLoadFinish();
    // The run begins (the start-reward panel calls this when it closes): analytics, the run's
    // skills cleared, "GameUI", and the level controller's start (nothing without one).
    void StartLevel();
    // Empty the run's skills / add one; both send "UPDATE_LEVELSKILL".
    void ClearSkill();
    void SetLevelSkill(const Config::SkillData& skilldata);
    // Creates the first picked skill with this id and drops it from the list; unknown ids do nothing.
    void UseLevelSkill(uint32_t skillid);
    // Every soldier gets number × the level's initial number.
    void StartReward(int number);
    // Redress the squad on the road (bodies / guns) after an equip; nothing between levels.
    void ChangeRoleSkin();
    void ChangeGunSkin();

    // The current level number (1 when not initialised yet).
    [[nodiscard]] int CurrentLevel() const;

private:
    friend class Singleton<LevelManager>;
    LevelManager() = default;
};
