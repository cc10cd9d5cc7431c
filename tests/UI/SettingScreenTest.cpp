// The settings panel and the age tip, reached from the menu by taps: the sound button switches
// sound and music together, vibration on its own, both stored at once; the user centre goes to
// the host; the age badge opens the tip and its button closes it.
#include "Platform/Storage/PlayerPrefs.h"
#include "ScreenFixture.h"
#include "Services/SoundManager.h"
#include "Services/VibratorTool.h"

namespace {

class SettingScreenTest : public ScreenFixture {};

TEST_F(SettingScreenTest, SwitchesFlipTheStoredStateAndShowTheOtherButton) {
    Tap("MenuUI", "Top/Setting");
    ASSERT_TRUE(Showing("SettingUI"));
    SoundManager* sound = SoundManager::Instance();
    VibratorTool* vibration = VibratorTool::Instance();
    struct Step {
        const char* tap;
        bool sound, music, vibration;
    };
    const Step steps[] = {
        {"BG/Sound/SoundOff", false, false, true}, // one tap silences sound and music
        {"BG/Vibration/VibrateOff", false, false, false},
        {"BG/Sound/SoundOn", true, true, false},
        {"BG/Vibration/VibrateOn", true, true, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tap);
        Tap("SettingUI", s.tap);
        EXPECT_EQ(sound->SoundOn, s.sound);
        EXPECT_EQ(sound->MusicOn, s.music);
        EXPECT_EQ(vibration->VibrateState, s.vibration);
        EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::key_soundstate, 1), s.sound ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(SoundManager::key_musicstate, 1), s.music ? 1 : 0);
        EXPECT_EQ(PlayerPrefs::GetInt(VibratorTool::key_VibatorState, 1), s.vibration ? 1 : 0);
        // Each pair shows the button that turns its switch the other way.
        EXPECT_EQ(Active("SettingUI", "BG/Sound/SoundOn"), !s.sound);
        EXPECT_EQ(Active("SettingUI", "BG/Sound/SoundOff"), s.sound);
        EXPECT_EQ(Active("SettingUI", "BG/Vibration/VibrateOn"), !s.vibration);
        EXPECT_EQ(Active("SettingUI", "BG/Vibration/VibrateOff"), s.vibration);
        Seconds(0.6f); // past the buttons' cool-down
    }
    Tap("SettingUI", "BG/UserCenter");
    EXPECT_EQ(host->CountCalls("showUserCenter"), 1);
    Tap("SettingUI", "BG/Close");
    EXPECT_FALSE(Showing("SettingUI"));
    EXPECT_TRUE(Showing("MenuUI"));
}

TEST_F(SettingScreenTest, TheAgeBadgeOpensTheTipAndItsButtonClosesIt) {
    Tap("MenuUI", "Top/AgeTip");
    ASSERT_TRUE(Showing("AgeTipUI"));
    Seconds(0.4f); // the pop-up scales in
    Tap("AgeTipUI", "content/BtnClose");
    Seconds(0.4f);
    EXPECT_FALSE(Showing("AgeTipUI"));
    EXPECT_TRUE(Showing("MenuUI"));
}

} // namespace
