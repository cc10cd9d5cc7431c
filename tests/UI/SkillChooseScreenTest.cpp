// Skill choice: distinct offers, the pause once the panel has opened and its end with the
// panel (also when a button is pressed while it still opens), take one, take all by video,
// and the in-game buttons that follow the run's skill list.
#include "Platform/UI/Toggle.h"
#include "ScreenFixture.h"
#include "Support/LogCapture.h"
#include "UI/GameUI.h"
#include "UI/SkillChooseUI.h"

#include <functional>
#include <set>

namespace {

class SkillChooseScreenTest : public ScreenFixture {
protected:
    void Open() {
        UIManager::Instance().ShowGameUI("SkillChooseUI");
        Frames(1);
    }
    std::vector<uint32_t> Offer() {
        std::vector<uint32_t> ids;
        for (int i = 0; i < 3; ++i)
            ids.push_back(Widget("SkillChooseUI", "BG/Content/Item" + std::to_string(i))
                              ->GetComponent<SkillChooseItem>()
                              ->skilData()
                              .ID);
        return ids;
    }
    std::vector<uint32_t> RunSkills() {
        std::vector<uint32_t> ids;
        for (const auto& s : LevelManager::Instance().LevelSkill)
            ids.push_back(s.ID);
        return ids;
    }
};

TEST_F(SkillChooseScreenTest, EveryOfferHoldsDistinctSkills) {
    std::set<uint32_t> everOffered;
    for (int round = 0; round < 20; ++round) {
        Open();
        Seconds(0.4f);
        const auto ids = Offer();
        EXPECT_EQ(std::set<uint32_t>(ids.begin(), ids.end()).size(), ids.size()) << "round " << round;
        everOffered.insert(ids.begin(), ids.end());
        EXPECT_TRUE(Widget("SkillChooseUI", "BG/Content/Item0")->GetComponent<Toggle>()->isOn());
        Tap("SkillChooseUI", "BG/Close");
        Seconds(0.4f);
        ASSERT_FALSE(Showing("SkillChooseUI"));
    }
    EXPECT_GT(everOffered.size(), 3u); // each opening draws afresh
    EXPECT_TRUE(LevelManager::Instance().LevelSkill.empty());
}

TEST_F(SkillChooseScreenTest, PausesOnceOpenAndResumesWhenClosed) {
    Open();
    EXPECT_EQ(Time::timeScale, 1); // still scaling in
    Seconds(0.4f);
    EXPECT_EQ(Time::timeScale, 0);
    Tap("SkillChooseUI", "BG/Content/Item2");
    const uint32_t picked = Offer()[2];
    Tap("SkillChooseUI", "BG/ChooseOne");
    EXPECT_EQ(Time::timeScale, 1); // restored before the close animation
    Seconds(0.4f);
    EXPECT_FALSE(Showing("SkillChooseUI"));
    EXPECT_EQ(RunSkills(), (std::vector<uint32_t>{picked}));
}

TEST_F(SkillChooseScreenTest, AButtonPressedWhileOpeningLeavesNoPauseBehind) {
    UIManager::Instance().ShowGameUI("SkillChooseUI");
    Frames(2);
    // Within the 0.3 s open animation; a click in code, as the growing button moves under a
    // scripted finger from one frame to the next.
    Widget("SkillChooseUI", "BG/Close")->GetComponent<UIButton>()->Click();
    Seconds(1);
    EXPECT_FALSE(Showing("SkillChooseUI"));
    EXPECT_EQ(Time::timeScale, 1);
}

TEST_F(SkillChooseScreenTest, AVideoTakesEveryOfferedSkillInSlotOrder) {
    Open();
    Seconds(0.4f);
    const auto offered = Offer();
    Tap("SkillChooseUI", "BG/AdGet");
    EXPECT_TRUE(Showing("SkillChooseUI"));
    WatchVideo();
    EXPECT_EQ(RunSkills(), offered);
    EXPECT_EQ(Time::timeScale, 1);
    Seconds(0.4f);
    EXPECT_FALSE(Showing("SkillChooseUI"));

    // The in-game screen shows one button per skill, at most as many as it has.
    LevelManager::Instance().SetLevelSkill(*ConfigManger::Instance().GetData<Config::SkillData>(offered[0]));
    UIManager::Instance().ShowGameUI("GameUI");
    Frames(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Active("GameUI", "Skill/Skill" + std::to_string(i)));
    auto* first = Widget("GameUI", "Skill/Skill0")->GetComponent<GameSkillItem>();
    EXPECT_EQ(first->skillData().ID, offered[0]);
}

} // namespace

namespace {

TEST_F(SkillChooseScreenTest, AVideoAnsweredAfterThePanelWentAwayTakesNothing) {
    // The reward callback holds a handle to the panel, not the panel: once the panel is closed
    // or destroyed the late answer does nothing (and touches no freed memory).
    const std::function<void()> goAway[] = {
        [] { UIManager::Instance().CloseGameUI("SkillChooseUI"); },
        [] { UIManager::Instance().DestoryGameUI("SkillChooseUI"); },
    };
    for (const auto& away : goAway) {
        Open();
        Seconds(0.4f);
        Tap("SkillChooseUI", "BG/AdGet");
        away();
        Seconds(0.4f);
        WatchVideo();
        EXPECT_TRUE(RunSkills().empty());
        EXPECT_FALSE(Showing("SkillChooseUI"));
        Time::timeScale = 1;
    }
}

TEST_F(SkillChooseScreenTest, TooFewSkillsCloseThePanelWithoutAPause) {
    ConfigManger::Instance().Clear(); // no skill table at all
    LogCapture log;
    UIManager::Instance().ShowGameUI("SkillChooseUI");
    Seconds(1);
    EXPECT_TRUE(log.HasError("技能数量不足"));
    EXPECT_FALSE(Showing("SkillChooseUI"));
    EXPECT_EQ(Time::timeScale, 1);
}

} // namespace
