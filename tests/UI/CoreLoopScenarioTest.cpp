// The core loop from launch on the headless host, by taps on the real buttons: the start
// reward's video raises every soldier's number, and a played run pays on the results screen
// and leads to the next level or a restart.
#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Level/LevelController.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Platform/App/Headless/HeadlessApp.h"
#include "Platform/Core/Time.h"
#include "Platform/Host/ScriptedHost.h"
#include "Player/PlayerData.h"
#include "Shell/GameState.h"
#include "Shell/GameTypes.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleUnit.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"
#include "UI/ScreenFlow.h"
#include "UI/StartGameAwardUI.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CoreLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto h = std::make_unique<ScriptedHost>();
        h->SetAnswer("isReadyRewardVideo", "true");
        h->SetAnswer("includeAD", "true");
        HostSdk::Install(std::move(h));
        LevelRun::Seed(7);
        HeadlessApp::Options options;
        options.storeDirectory = store.path();
        app = std::make_unique<HeadlessApp>(options);
        RegisterGameTypes();
        run = std::make_unique<LevelRun>(*app);
    }
    void TearDown() override {
        // A whole run must log no error the test did not ask for: a missing asset or panel
        // cannot hide behind a green result.
        EXPECT_EQ(log.UnexpectedErrors(), "");
        GameState::ResetForTests(); // while the engine still lives
        run.reset();
        app.reset();
        HostSdk::Install(nullptr);
    }
    static bool Showing(const char* panel) { return UIManager::Instance().IsTheUIShowing(panel); }

    LogCapture log;
    TempDir store;
    std::unique_ptr<HeadlessApp> app;
    std::unique_ptr<LevelRun> run;
};

TEST_F(CoreLoopTest, TheStartRewardVideoRaisesEverySoldiersNumber) {
    ASSERT_TRUE(run->Launch(3));
    ASSERT_TRUE(run->WaitReady(60 * 60));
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
    ASSERT_TRUE(run->Launch(1));
    ASSERT_TRUE(run->WaitReady(60 * 60));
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
