/*
 * Fills the eight balance configs from their assets by two routes, both of which run RegisterTypes
 * ahead of their loads. Initialize reads straight into the members, takes whatever each load
 * leaves there and ends with BalanceLimits::Apply. Reload reads into locals, checks them for rows
 * and moves them into the members only once all eight have passed. A new config therefore needs a
 * registration, a load in both routes, a row check and a move.
 */
#include "Balance/ScriptConfigManager.h"
#include "Balance/BalanceLimits.h"

#include "Platform/Resources/DataAsset.h"
#include "Shell/MDebug.h"

#include <string>

namespace {
template <class T> using B = TypeBuilder<T>;
} // namespace

// Reload runs this again after Initialize has, so each entry must bear being registered twice. Row
// types come before the config that holds them: NumberInfo, then TargetRoleInfo with its list of
// NumberInfo, then TargetRoleDataConfig.
void ScriptConfigManager::RegisterTypes() {
    // The leading :: is needed because the manager has a member named like the config class;
    // inside its methods the bare UpgradeCoinConfig means that member.
    TypeRegistry::Record<::UpgradeCoinConfig>("UpgradeCoinConfig", [](B<::UpgradeCoinConfig>& t) {
        t.Field("UpgradCoins", &::UpgradeCoinConfig::UpgradCoins);
    });
    TypeRegistry::Record<LevelProbability>("LevelProbability", [](B<LevelProbability>& t) {
        t.Field("MinLv", &LevelProbability::MinLv)
            .Field("MaxLv", &LevelProbability::MaxLv)
            .Field("MinCount", &LevelProbability::MinCount)
            .Field("MaxCount", &LevelProbability::MaxCount);
    });
    TypeRegistry::Record<LevelDifficultyInfo>("LevelDifficultyInfo", [](B<LevelDifficultyInfo>& t) {
        t.Field("MinLv", &LevelDifficultyInfo::MinLv)
            .Field("MaxLv", &LevelDifficultyInfo::MaxLv)
            .Field("Normal", &LevelDifficultyInfo::Normal)
            .Field("Medium", &LevelDifficultyInfo::Medium)
            .Field("Higher", &LevelDifficultyInfo::Higher);
    });
    TypeRegistry::Record<::LevelConfig>("LevelConfig", [](B<::LevelConfig>& t) {
        t.Field("mMinSpecialLevelID", &::LevelConfig::mMinSpecialLevelID)
            .Field("mSpecialLvIntervalCount", &::LevelConfig::mSpecialLvIntervalCount)
            .Field("mSpecialCount", &::LevelConfig::mSpecialCount)
            .Field("mLevelsInfo", &::LevelConfig::mLevelsInfo)
            .Field("mLevelDifficultyInfo", &::LevelConfig::mLevelDifficultyInfo);
    });
    TypeRegistry::Record<::LevelDiffIDsConfig>("LevelDiffIDsConfig", [](B<::LevelDiffIDsConfig>& t) {
        t.Field("mNormal", &::LevelDiffIDsConfig::mNormal)
            .Field("mMedium", &::LevelDiffIDsConfig::mMedium)
            .Field("mHigher", &::LevelDiffIDsConfig::mHigher);
    });
    TypeRegistry::Record<GeneratorProbability>("GeneratorProbability", [](B<GeneratorProbability>& t) {
        t.Field("MinLv", &GeneratorProbability::MinLv)
            .Field("MaxLv", &GeneratorProbability::MaxLv)
            .Field("MinCount", &GeneratorProbability::MinCount)
            .Field("MaxCount", &GeneratorProbability::MaxCount);
    });
    TypeRegistry::Record<::BossGeneratorConfig>("BossGeneratorConfig", [](B<::BossGeneratorConfig>& t) {
        t.Field("mBossGeneratorInfo", &::BossGeneratorConfig::mBossGeneratorInfo);
    });
    TypeRegistry::Record<GeneratorRandomProbability>(
        "GeneratorRandomProbability", [](B<GeneratorRandomProbability>& t) {
            t.Field("Weight",
                    static_cast<int32_t GeneratorRandomProbability::*>(&GeneratorRandomProbability::Weight))
                .Field("MinRatio", &GeneratorRandomProbability::MinRatio)
                .Field("MaxRatio", &GeneratorRandomProbability::MaxRatio);
        });
    TypeRegistry::Record<::BossGeneratorRandomConfig>(
        "BossGeneratorRandomConfig", [](B<::BossGeneratorRandomConfig>& t) {
            t.Field("mBossGeneratorRandomInfo", &::BossGeneratorRandomConfig::mBossGeneratorRandomInfo);
        });
    TypeRegistry::Record<NumberInfo>("NumberInfo", [](B<NumberInfo>& t) {
        // Weight is inherited, not declared in NumberInfo, so &NumberInfo::Weight has the base
        // class's member-pointer type. The cast makes it a pointer to a member of NumberInfo, the
        // class this builder is for.
        t.Field("Weight", static_cast<int32_t NumberInfo::*>(&NumberInfo::Weight))
            .Field("number", &NumberInfo::number);
    });
    TypeRegistry::Record<TargetRoleInfo>("TargetRoleInfo", [](B<TargetRoleInfo>& t) {
        t.Field("MinLevelID", &TargetRoleInfo::MinLevelID).Field("Info", &TargetRoleInfo::Info);
    });
    TypeRegistry::Record<::TargetRoleDataConfig>("TargetRoleDataConfig", [](B<::TargetRoleDataConfig>& t) {
        t.Field("mData", &::TargetRoleDataConfig::mData);
    });
    TypeRegistry::Record<InitRoleNumberInfo>("InitRoleNumberInfo", [](B<InitRoleNumberInfo>& t) {
        t.Field("MinLevelID", &InitRoleNumberInfo::MinLevelID).Field("number", &InitRoleNumberInfo::number);
    });
    TypeRegistry::Record<::InitRoleNumberConfig>("InitRoleNumberConfig", [](B<::InitRoleNumberConfig>& t) {
        t.Field("mData", &::InitRoleNumberConfig::mData);
    });
    TypeRegistry::Record<TargetRolePre>("TargetRolePre", [](B<TargetRolePre>& t) {
        t.Field("MaxLevelID", &TargetRolePre::MaxLevelID).Field("Pre", &TargetRolePre::Pre);
    });
    TypeRegistry::Record<::TargetHPPreConfig>("TargetHPPreConfig", [](B<::TargetHPPreConfig>& t) {
        t.Field("mData", &::TargetHPPreConfig::mData);
    });
}

void ScriptConfigManager::Initialize() {
    RegisterTypes();
    // The result of each load is dropped here, so a failed asset does not stop the ones after it.
    DataAsset::Load("Config/UpgradeCoinConfig", UpgradeCoinConfig);
    DataAsset::Load("Config/LevelConfig", LevelConfig);
    DataAsset::Load("Config/LevelDiffIDsConfig", LevelDiffIDsConfig);
    DataAsset::Load("Config/BossGeneratorConfig", BossGeneratorConfig);
    DataAsset::Load("Config/BossGeneratorRandomConfig", BossGeneratorRandomConfig);
    DataAsset::Load("Config/TargetRoleDataConfig", TargetRoleDataConfig);
    DataAsset::Load("Config/InitRoleNumberConfig", InitRoleNumberConfig);
    DataAsset::Load("Config/TargetHPPreConfig", TargetHPPreConfig);
    // Comes last because it is handed the whole manager: any earlier, it would see configs still
    // holding their defaults.
    BalanceLimits::Apply(*this);
}

bool ScriptConfigManager::Reload() {
    // Registering here too means a reload does not rely on Initialize having run.
    RegisterTypes();
    ::UpgradeCoinConfig upgrade;
    ::LevelConfig level;
    ::LevelDiffIDsConfig diffIds;
    ::BossGeneratorConfig boss;
    ::BossGeneratorRandomConfig bossRandom;
    ::TargetRoleDataConfig targetRole;
    ::InitRoleNumberConfig initRole;
    ::TargetHPPreConfig targetHp;
    // Every asset is read, so one reload reports every damaged file at once.
    bool ok = DataAsset::Load("Config/UpgradeCoinConfig", upgrade);
    // The load stands left of && so that it runs even when ok is already false; with ok first, one
    // failure would skip the remaining loads.
    ok = DataAsset::Load("Config/LevelConfig", level) && ok;
    ok = DataAsset::Load("Config/LevelDiffIDsConfig", diffIds) && ok;
    ok = DataAsset::Load("Config/BossGeneratorConfig", boss) && ok;
    ok = DataAsset::Load("Config/BossGeneratorRandomConfig", bossRandom) && ok;
    ok = DataAsset::Load("Config/TargetRoleDataConfig", targetRole) && ok;
    ok = DataAsset::Load("Config/InitRoleNumberConfig", initRole) && ok;
    ok = DataAsset::Load("Config/TargetHPPreConfig", targetHp) && ok;
    // Only ever clears ok, so a later check that passes cannot hide an earlier failure. If
    // targetRole.mData is empty, it logs "[Balance] reload: Config/TargetRoleDataConfig mData has
    // no rows" and the refusal follows below.
    auto need = [&](bool rows, const char* what) {
        if (rows) return;
        MDebug::LogError(std::string("[Balance] reload: ") + what + " has no rows");
        ok = false;
    };
    need(!upgrade.UpgradCoins.empty(), "Config/UpgradeCoinConfig UpgradCoins");
    need(!level.mLevelsInfo.empty(), "Config/LevelConfig mLevelsInfo");
    need(!level.mLevelDifficultyInfo.empty(), "Config/LevelConfig mLevelDifficultyInfo");
    // All three lists must have rows; they share one message, which does not tell which was empty.
    need(!diffIds.mNormal.empty() && !diffIds.mMedium.empty() && !diffIds.mHigher.empty(),
         "a list of Config/LevelDiffIDsConfig");
    need(!boss.mBossGeneratorInfo.empty(), "Config/BossGeneratorConfig mBossGeneratorInfo");
    need(!bossRandom.mBossGeneratorRandomInfo.empty(),
         "Config/BossGeneratorRandomConfig mBossGeneratorRandomInfo");
    // Counts the outer rows only: a row whose Info list is empty still passes.
    need(!targetRole.mData.empty(), "Config/TargetRoleDataConfig mData");
    need(!initRole.mData.empty(), "Config/InitRoleNumberConfig mData");
    need(!targetHp.mData.empty(), "Config/TargetHPPreConfig mData");
    if (!ok) {
        MDebug::LogError("[Balance] reload refused; the balance in use stays as it was");
        return false;
    }
    // The moves replace the old lists, so a pointer or reference kept to a row, say in
    // TargetRoleDataConfig.mData, is no longer valid afterwards.
    UpgradeCoinConfig = std::move(upgrade);
    LevelConfig = std::move(level);
    LevelDiffIDsConfig = std::move(diffIds);
    BossGeneratorConfig = std::move(boss);
    BossGeneratorRandomConfig = std::move(bossRandom);
    TargetRoleDataConfig = std::move(targetRole);
    InitRoleNumberConfig = std::move(initRole);
    TargetHPPreConfig = std::move(targetHp);
    return true;
}
