#include "ScreenRun.h"

#include "Level/RunBot.h"
#include "Platform/Core/Time.h"
#include "Player/PlayerData.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <cstdio>

LevelRunResult PlayThroughScreens(HeadlessApp& app, LevelRun& run, RunBot& bot, int maxFrames) {
    ScreenFlow screens(app);
    screens.WaitFor("MenuUI", 600);
    screens.DismissDaily(); // the launch's sign-in pays before the run's coins are counted
    const int coinsBefore = PlayerData::Instance().Gold;
    if (!screens.PressStart(false)) {
        std::fprintf(stderr, "squadrun-sim: the menu's Start did not lead to a run\n");
        LevelRunResult r = run.result();
        r.frames += screens.frames();
        return r;
    }
    bot.Begin(app);
    auto spent = [&] { return run.result().frames + screens.frames(); };
    while (spent() < maxFrames && !UIManager::Instance().IsTheUIShowing("GameOverUI")) {
        // A skill zone freezes the run on the skill choice until a skill is taken.
        if (UIManager::Instance().IsTheUIShowing("SkillChooseUI") && !screens.ChooseSkill()) break;
        // The bot's skill is used by a tap on its button, as a player would.
        if (bot.WantsSkill()) {
            screens.UseSkill();
            bot.SkillUsed();
        }
        run.Frame(bot);
    }
    if (UIManager::Instance().IsTheUIShowing("GameOverUI") && !screens.TakeReward(maxFrames - spent()))
        std::fprintf(stderr, "squadrun-sim: the results screen could not be passed\n");
    LevelRunResult r = run.result();
    r.frames += screens.frames();
    r.coins = PlayerData::Instance().Gold - coinsBefore;
    r.simSeconds = Time::time;
    return r;
}
