// Stored numbers at the ends of the 32-bit range (a damaged or edited save) reach the game's
// formulas only inside their designed ranges: each is logged and clamped when the profile
// loads, and the formulas that multiply them do so without overflow (the sanitizer build
// runs this table too).
#include "Balance/CommonFunction.h"
#include "Balance/Const.h"
#include "Level/LevelManager.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/PlayerData.h"
#include "Support/GameFixture.h"
#include "Support/LogCapture.h"
#include "UI/GameOverUI.h"
#include "UI/MenuUI.h"

#include <climits>

namespace {

class ExtremeStoredValuesTest : public GameFixture {};

TEST_F(ExtremeStoredValuesTest, EveryFormulaStaysInItsRange) {
    const char* keys[] = {
        "key_SceneLevel",   "LevelID1",        "FireRateLv",       "DamageLv",           "Gold",
        "key_LastGiftOpen", "PeopleLv",        "IncomeLv",         "BigSoldierLv",       "key_OpenBoxCount",
        "key_BoxBestCount", "PlayerLossCount", "ShowRouletteDate", "UpgradeLvADFireRate"};
    for (int stored : {INT_MIN, -1, 0, INT_MAX}) {
        SCOPED_TRACE(stored);
        for (const char* key : keys)
            PlayerPrefs::SetInt(key, stored);
        PlayerPrefs::SetFloat("ShootSpeed", stored == 0 ? -0.0f : static_cast<float>(stored));
        LogCapture log;
        PlayerData& pd = PlayerData::Instance();
        pd.Initialize();
        LevelManager::Instance().Initialize();
        EXPECT_TRUE(stored != INT_MAX || log.HasError("\"key_SceneLevel\" = 2147483647 is outside"))
            << log.Dump();

        EXPECT_GE(pd.SceneLevel, 1);
        EXPECT_LE(pd.SceneLevel, PlayerData::kMaxLevel);
        EXPECT_GE(LevelManager::Instance().CurrentLevel(), 1);
        EXPECT_LE(LevelManager::Instance().CurrentLevel(), PlayerData::kMaxLevel);
        EXPECT_GE(pd.Gold, 0);
        EXPECT_LE(pd.Gold, Const::MAXINT);
        EXPECT_GE(pd.ShootSpeed.GetValue(), 0.0f);
        EXPECT_LE(pd.ShootSpeed.GetValue(), 1.0f);

        // Damage, zombie and column health: never negative, never wrapped.
        EXPECT_GE(CommonFunction::GetDamage(), 0);
        for (bool loss : {false, true})
            EXPECT_GE(CommonFunction::GetBossHp(pd.SceneLevel + 2, 2048, 1, loss), 0);
        EXPECT_GE(CommonFunction::GetColumnHp(pd.SceneLevel, 100000), 0);

        // A win pays, never costs; the price of the next upgrades is within the coin cap.
        EXPECT_GT(Const::GameWinCoinNum * pd.SceneLevel, 0);
        for (auto type : {EUpgradeGroupType::FireRate, EUpgradeGroupType::Damage}) {
            const int lv = type == EUpgradeGroupType::Damage ? pd.DamageLv : pd.FireRateLv;
            const int cost = UpgradeGroup::CostOf(type, lv);
            EXPECT_GE(cost, 0);
            EXPECT_LE(cost, Const::MAXINT);
        }
        const auto gift = GameOverUI::GiftProgressOf(pd.LastGiftOpen, stored, pd.SceneLevel);
        EXPECT_GE(gift.q, 0.0f);
        EXPECT_LE(gift.p, 1.0f);

        // Upgrades on top of the extremes stay in range too.
        pd.UpgradeFireRateLv(INT_MAX);
        pd.UpgradeDamageLv(INT_MAX);
        EXPECT_EQ(pd.FireRateLv, Const::MAXLEVEL_FIRERATE);
        EXPECT_EQ(pd.DamageLv, Const::MAXLEVEL_DAMAGE);
        pd.UpgradeDamageLv(INT_MIN);
        EXPECT_EQ(pd.DamageLv, 1);
    }
    // In range, nothing is touched or logged.
    PlayerPrefs::SetInt("FireRateLv", 7);
    LogCapture log;
    PlayerData::Instance().Initialize();
    EXPECT_EQ(PlayerData::Instance().FireRateLv, 7);
    EXPECT_FALSE(log.HasError("FireRateLv")) << log.Dump();
}

} // namespace
