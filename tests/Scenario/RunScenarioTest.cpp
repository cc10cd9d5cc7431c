/*
 * Plays levels inside the test process with scripted bots, frame by frame, and checks what the run
 * leaves behind: the outcome, the loss count, the skills used and the generated road. A test boots
 * a level first; those that play it then make a bot and either step the frames themselves or hand
 * the loop to run->Play. Game state lives in singletons such as LevelController and UIManager, so
 * the checks read it there as the frames pass.
 */
#include "Config/ConfigManger.h"
#include "Config/SkillData.h"
#include "Enemy/SkillManager.h"
#include "Level/LevelController.h"
#include "Level/LevelGenerator.h"
#include "Level/LevelManager.h"
#include "Level/LevelRun.h"
#include "Level/RunBot.h"
#include "Player/PlayerData.h"
#include "Support/GameRunFixture.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Boots the game on `seed` (no host answers) and prepares `level`.
class RunScenario : public GameRunFixture {
protected:
    // Has to return void, because ASSERT_TRUE leaves the function with a bare return. The limit is
    // in frames: 60 * 20 = 1200, at 60 a second.
    void Boot(int level, uint32_t seed) {
        GameRunFixture::Boot(seed);
        ASSERT_TRUE(Launch(level, 60 * 20)) << "the level is prepared within 20 s";
    }
};

TEST_F(RunScenario, SeekerWinsLevelOneAndTheFinishSequenceKeepsItsTimes) {
    Boot(1, 7);
    auto bot = RunBot::Make("seeker");
    run->Start();
    bot->Begin(*app);
    LevelController* lc = LevelController::Instance();
    int finishFrame = -1, resultFrame = -1;
    // The cap of 10800 frames, three minutes, keeps a stuck level from hanging the test; its
    // status would still be None and fail the Victory check below.
    for (int f = 0; f < 60 * 180 && resultFrame < 0; ++f) {
        run->Frame(*bot);
        if (finishFrame < 0 && lc->IsRoadFinish()) finishFrame = run->result().frames;
        if (lc->GameStatus() != Status::None) resultFrame = run->result().frames;
    }
    ASSERT_GE(finishFrame, 0);
    ASSERT_EQ(lc->GameStatus(), Status::Victory);
    // 2.5 s is 150 frames, less one for rounding: a gap of 149 passes.
    EXPECT_GE(resultFrame - finishFrame, static_cast<int>(2.5f * 60) - 1) << "nobody fires before 2.5 s";
    EXPECT_EQ(PlayerData::Instance().PlayerLossCount.GetValue(), 0);
    // 119 frames stop one short of 2 s; three more make 122, so the panel must open on frame 120,
    // 121 or 122.
    for (int f = 0; f < 119; ++f)
        run->Frame(*bot);
    EXPECT_FALSE(UIManager::Instance().IsUIOpened("GameOverUI")) << "results wait 2 s";
    for (int f = 0; f < 3; ++f)
        run->Frame(*bot);
    EXPECT_TRUE(UIManager::Instance().IsUIOpened("GameOverUI"));
    EXPECT_GT(run->result().coins, 0);
}

TEST_F(RunScenario, StraightRunThatLosesCountsTheLossOnce) {
    Boot(30, 3);
    auto bot = RunBot::Make("straight");
    LevelRunResult r = run->Play(*bot, 60 * 240);
    ASSERT_EQ(r.result, Status::Fail);
    EXPECT_EQ(PlayerData::Instance().PlayerLossCount.GetValue(), 1);
}

TEST_F(RunScenario, SeekerTapsItsSkillButtonsWhenColumnsOrTheFightingHordeStandAhead) {
    Boot(2, 7);
    auto bot = RunBot::Make("seeker");
    ScreenFlow screens(*app);
    ASSERT_TRUE(screens.PressStart(false)); // the menu must be gone for the buttons to get taps
    for (uint32_t id : {2u, 1u})            // lightning, then the rally
        LevelManager::Instance().SetLevelSkill(*ConfigManger::Instance().GetData<Config::SkillData>(id));
    struct Use {
        uint32_t id;
        bool afterFinish;
    };
    // Notes at the moment of use whether the road was finished, which could not be told after the
    // loop.
    struct Spy : Object {
        std::vector<Use> uses;
        void OnUse(uint32_t id) { uses.push_back({id, LevelController::Instance()->IsRoadFinish()}); }
    } spy;
    SkillManager::Instance().UseSkill.Add(Extend::Event::MakeCallback<&Spy::OnUse>(&spy));
    bot->Begin(*app);
    LevelController* lc = LevelController::Instance();
    for (int f = 0; f < 60 * 180 && lc->GameStatus() == Status::None; ++f) {
        if (bot->WantsSkill()) {
            EXPECT_TRUE(screens.UseSkill()) << "a skill button shows while the bot holds a skill";
            bot->SkillUsed();
        }
        run->Frame(*bot);
    }
    // Removed before the asserts, since a failed one returns at once and the singleton would keep
    // a callback to a destroyed local.
    SkillManager::Instance().UseSkill.Remove(Extend::Event::MakeCallback<&Spy::OnUse>(&spy));
    ASSERT_EQ(spy.uses.size(), 2u);
    EXPECT_EQ(spy.uses[0].id, 2u); // first granted, first used
    EXPECT_FALSE(spy.uses[0].afterFinish) << "columns ahead on the road are worth a skill";
    EXPECT_EQ(spy.uses[1].id, 1u);
    EXPECT_TRUE(LevelManager::Instance().LevelSkill.empty());
    EXPECT_EQ(lc->GameStatus(), Status::Victory);
}

} // namespace

namespace {
// Levels 30 and 40 share every balance row, so only the seed can set their roads apart.
TEST_F(RunScenario, TwoLevelsOfTheSameRowsDrawDifferentRoadsForOneSeed) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::vector<int> roads[2];
        int difficulty[2] = {};
        for (int i = 0; i < 2; ++i) {
            const int level = i == 0 ? 30 : 40;
            Boot(level, LevelRun::SeedOf(seed, level));
            roads[i] = LevelGenerator::Instance()->segmentIds();
            difficulty[i] = LevelGenerator::Instance()->difficulty();
            // Ends this game before the next Boot. The framework calls TearDown again after the
            // body, so it must bear a repeated call.
            TearDown();
        }
        EXPECT_TRUE(roads[0] != roads[1] || difficulty[0] != difficulty[1]) << "seed " << seed;
    }
}
} // namespace
