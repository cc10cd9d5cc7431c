// The core loop from launch on the headless host, by taps on the real buttons: the start
// reward's video raises every soldier's number, and a played run pays on the results screen
// and leads to the next level or a restart.
#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Level/LevelController.h"
#include "Level/LevelManager.h"
#include "Level/RunBot.h"
#include "Player/PlayerData.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"
#include "Support/GameRunFixture.h"
#include "UI/ScreenFlow.h"
#include "UI/StartGameAwardUI.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CoreLoopTest : public GameRunFixture {
protected:
    void SetUp() override { Boot(7, {{"isReadyRewardVideo", "true"}, {"includeAD", "true"}}); }
};

TEST_F(CoreLoopTest, TheStartRewardVideoRaisesEverySoldiersNumber) {
    ASSERT_TRUE(Launch(3));
    ScreenFlow screens(*app);
    ASSERT_TRUE(screens.PressStart(true));
    auto* award = dynamic_cast<StartGameAwardUI*>(UIManager::Instance().GetUIByName("StartGameAwardUI"));
    ASSERT_NE(award, nullptr);
    ASSERT_GT(award->addValue, 0);
    const int expected =
        award->addValue * ScriptConfigManager::Instance().InitRoleNumberConfig.GetDataByLevelID(3);
    RoleBornManager* squad = LevelController::Instance()->mRoleBornManager.Get();
    ASSERT_NE(squad, nullptr);
    ASSERT_FALSE(squad->soldiers().empty());
    for (const auto& ref : squad->soldiers())
        EXPECT_EQ(ref->mNumber(), expected);
    EXPECT_TRUE(Showing("GameUI"));
    EXPECT_FALSE(Showing("MenuUI"));
}

TEST_F(CoreLoopTest, APlayedRunPaysOnTheResultsScreenAndMovesOn) {
    ASSERT_TRUE(Launch(1));
    ScreenFlow screens(*app);
    ASSERT_TRUE(screens.PressStart(false));
    std::unique_ptr<RunBot> bot = RunBot::Make("seeker");
    bot->Begin(*app);
    for (int f = 0; f < 60 * 60 * 3 && !Showing("GameOverUI"); ++f)
        run->Frame(*bot);
    ASSERT_TRUE(Showing("GameOverUI"));
    const bool won = LevelController::Instance()->GameStatus() == Status::Victory;
    const int before = PlayerData::Instance().Gold;
    ASSERT_TRUE(screens.TakeReward(60 * 30));
    EXPECT_EQ(PlayerData::Instance().Gold - before, won ? 10 : 5); // per level, on level 1
    EXPECT_EQ(LevelManager::Instance().LevelID.GetValue(), won ? 2 : 1);
    EXPECT_TRUE(Showing("MenuUI"));
    EXPECT_FALSE(Showing("GameUI"));
}

} // namespace
