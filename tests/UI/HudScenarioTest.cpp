// The in-game screen through a played level on the headless host: the squad count, the level
// badges, the road bar and the squad label follow the run; the level bar clears at the finish;
// the win, lose and coin sounds play; a win brings the upgrade cards at once; the restart button restarts.
#include "Level/LevelController.h"
#include "Level/LevelManager.h"
#include "Level/RunBot.h"
#include "Platform/Audio/NullAudioDevice.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Render/Camera.h"
#include "Platform/UI/RectTransform.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/UIText.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleCom.h"
#include "Squad/RoleUnit.h"
#include "Support/GameRunFixture.h"
#include "UI/ScreenFlow.h"
#include "UI/UIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Level 1 on seed 7, started without the video: the in-game screen shows.
class HudTest : public GameRunFixture {
protected:
    void SetUp() override {
        Boot(7, {{"isReadyRewardVideo", "true"}});
        ASSERT_TRUE(Launch(1));
        screens = std::make_unique<ScreenFlow>(*app);
        ASSERT_TRUE(screens->PressStart(false));
    }
    void TearDown() override {
        screens.reset();
        GameRunFixture::TearDown();
    }
    static std::string Text(const char* panel, const char* path) {
        GameObject* go = ScreenFlow::Widget(panel, path);
        UIText* t = go ? go->GetComponent<UIText>() : nullptr;
        return t ? t->text() : "(none)";
    }
    // The squad label stands over the soldiers (within their span on screen) and above the
    // highest of their own numbers, never on them, also when they walk off the road's middle.
    static void ExpectLabelOverSoldiers(LevelController& lc, int frame, int& seen) {
        GameObject* badge = ScreenFlow::Widget("GameUI", "Float/Badge");
        RoleBornManager* squad = lc.mRoleBornManager.Get();
        Camera* cam = Camera::main();
        ASSERT_TRUE(badge && squad && cam);
        if (!badge->activeInHierarchy()) return;
        auto* rect = badge->GetComponent<RectTransform>();
        const Vector2 label = RectTransformUtility::WorldToScreenPoint(UIManager::Instance().UICamera(),
                                                                       badge->transform()->position());
        float x0 = 1e9f, x1 = -1e9f, numbersTop = -1e9f;
        for (const Ref<RoleUnit>& r : squad->soldiers()) {
            RoleUnit* u = r.Get();
            if (!u || !u->gameObject()->activeInHierarchy()) continue;
            const Vector3 feet = cam->WorldToScreenPoint(u->transform()->position());
            const Vector3 number = cam->WorldToScreenPoint(u->roleCom()->TxtBackTrn->position());
            x0 = std::min(x0, feet.x), x1 = std::max(x1, feet.x);
            numbersTop = std::max(numbersTop, number.y);
        }
        if (x1 < x0) return;
        ++seen;
        const Vector2 screen = cam->pixelSize();
        const float slack = 0.05f * screen.x;
        EXPECT_GE(label.x, x0 - slack) << "frame " << frame;
        EXPECT_LE(label.x, x1 + slack) << "frame " << frame;
        // Half the badge's height plus the soldier number's own half height.
        EXPECT_GT(label.y - rect->sizeDelta().y * 0.5f * badge->transform()->lossyScale().y,
                  numbersTop + 0.01f * screen.y)
            << "frame " << frame;
    }
    static NullAudioDevice& Audio() { return dynamic_cast<NullAudioDevice&>(AudioDevice::Current()); }

    std::unique_ptr<ScreenFlow> screens;
};

TEST_F(HudTest, TheScreenFollowsTheRunAndAWinBringsTheUpgradesAtOnce) {
    EXPECT_EQ(Text("GameUI", "Top/Level/Lvbg/CurLevel/TextCurLevel"), "1");
    EXPECT_EQ(Text("GameUI", "Top/Level/Lvbg/NextLevel/TextNextLevel"), "2");
    GameObject* fill = ScreenFlow::Widget("GameUI", "Top/Level/Lvbg/Fill");
    ASSERT_NE(fill, nullptr);
    auto* bar = fill->GetComponent<RectTransform>();
    std::unique_ptr<RunBot> bot = RunBot::Make("seeker");
    bot->Begin(*app);
    float lastWidth = 0;
    int checks = 0, grew = 0, runChecks = 0, finishChecks = 0;
    bool levelBarGone = false;
    for (int f = 0; f < 60 * 60 * 3 && !Showing("GameOverUI"); ++f) {
        run->Frame(*bot);
        LevelController* lc = LevelController::Instance();
        if (f % 20 != 0 || !lc || !Showing("GameUI")) continue;
        ++checks;
        const std::string count = std::to_string(lc->RoleNumber());
        EXPECT_EQ(Text("GameUI", "People/Image/TextPeopleNum"), count) << "frame " << f;
        if (lc->RoleNumber() > 0) {
            EXPECT_EQ(Text("GameUI", "Float/Badge/Text"), count) << "frame " << f;
            ExpectLabelOverSoldiers(*lc, f, lc->IsRoadFinish() ? finishChecks : runChecks);
        }
        const float width = bar->sizeDelta().x;
        EXPECT_GE(width, lastWidth - 0.01f) << "the road bar never goes back";
        grew += width > lastWidth + 0.01f;
        lastWidth = width;
        if (lc->IsRoadFinish())
            levelBarGone = levelBarGone || !ScreenFlow::Widget("GameUI", "Top/Level")->activeSelf();
    }
    ASSERT_TRUE(Showing("GameOverUI"));
    EXPECT_GT(checks, 20);
    EXPECT_GT(runChecks, 10);
    EXPECT_GT(finishChecks, 3) << "the label is not seen over the soldiers at their stand points";
    EXPECT_GT(grew, 5);
    EXPECT_TRUE(levelBarGone) << "the horde at the finish is not hidden under the level bar";
    const bool won = LevelController::Instance()->GameStatus() == Status::Victory;
    ASSERT_TRUE(won) << "seed 7 wins level 1";

    // What the run sounded like.
    EXPECT_EQ(Audio().OneShotsOf("GameWin"), 1);
    EXPECT_EQ(Audio().OneShotsOf("GameFail"), 0);
    EXPECT_GT(Audio().OneShotsOf("Shine Collect"), 0);

    // The first win: the menu that follows offers the upgrades without a relaunch.
    ASSERT_TRUE(screens->TakeReward(60 * 30));
    EXPECT_GT(Audio().OneShotsOf("CoinClaim"), 0);
    ASSERT_TRUE(Showing("MenuUI"));
    GameObject* cards = ScreenFlow::Widget("MenuUI", "Center/Upgrade/FireRate");
    ASSERT_NE(cards, nullptr);
    EXPECT_TRUE(cards->activeInHierarchy());
}

TEST_F(HudTest, TheRestartButtonStartsTheLevelAgain) {
    app->RunFrames(60);
    const int level = LevelManager::Instance().CurrentLevel();
    ASSERT_TRUE(screens->Tap("GameUI", "Top/Restart"));
    EXPECT_FALSE(Showing("GameUI"));
    EXPECT_TRUE(Showing("MenuUI"));
    EXPECT_EQ(LevelManager::Instance().CurrentLevel(), level);
    ASSERT_TRUE(run->WaitReady(60 * 60));
    // The restarted level plays from its start.
    ASSERT_TRUE(screens->PressStart(false));
    EXPECT_TRUE(Showing("GameUI"));
}

} // namespace
