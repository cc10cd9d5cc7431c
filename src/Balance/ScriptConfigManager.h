// Holds the eight balance assets, loaded once at start-up; every consumer reads them here.
#pragma once

#include "Balance/BossGeneratorConfig.h"
#include "Balance/LevelConfig.h"
#include "Balance/LevelDiffIDsConfig.h"
#include "Balance/RoleNumberConfigs.h"
#include "Balance/UpgradeCoinConfig.h"
#include "Shell/Singleton.h"

class ScriptConfigManager : public Singleton<ScriptConfigManager> {
public:
    ::UpgradeCoinConfig UpgradeCoinConfig;
    ::LevelConfig LevelConfig;
    ::LevelDiffIDsConfig LevelDiffIDsConfig;
    ::BossGeneratorConfig BossGeneratorConfig;
    ::BossGeneratorRandomConfig BossGeneratorRandomConfig;
    ::TargetRoleDataConfig TargetRoleDataConfig;
    ::InitRoleNumberConfig InitRoleNumberConfig;
    ::TargetHPPreConfig TargetHPPreConfig;

    // Loads the eight assets in their fixed order. A damaged asset is logged and left empty;
    // lookups on an empty list log the data error and answer a safe default.
    void Initialize() override;

    // Loads the eight assets afresh and puts them in place only when every one loaded and has
    // the rows its lookups need; otherwise logs what is wrong and keeps the loaded balance (false).
    bool Reload();

    // Registers the asset and row types with the field registry (done by Initialize too).
    static void RegisterTypes();
};
