// The screen script of squadrun-sim: bad lines refused before anything runs, a failing step
// that leaves the store as it was, taps that a player could not make refused in the log, the
// date set before start-up, and several scripts on one store as several launches.
#include "Support/ScreenScriptRun.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file in binary, so two results can be compared byte for byte. A file that is
// missing or empty gives an empty string, which is why a caller should check for that before
// comparing.
std::string FileText(const std::string& path) {
    std::stringstream s;
    s << std::ifstream(path, std::ios::binary).rdbuf();
    return s.str();
}

// Each test gets a fresh fixture and so its own directory. Runs within one test share the store
// path, which makes them successive launches of the same game.
class ScreenScriptTest : public ::testing::Test {
protected:
    ScreenScriptResult Run(const std::string& script) { return RunScreenScript(script, store()); }
    [[nodiscard]] std::string store() const { return dir.File("store"); }
    TempDir dir;
};

TEST_F(ScreenScriptTest, MalformedLinesStopTheScriptBeforeTheGameStarts) {
    struct Case {
        const char* script;
        const char* message; // the log names the line and what is wrong with it
    };
    const Case cases[] = {
        {"dump\nfly away\n", "line 2: unknown step \"fly\""},
        {"tap MenuUI\n", "line 1: expected: tap PANEL/PATH"},
        {"# a comment\n\ndrag GameUI/Move 10\n", "line 3: expected: drag PANEL/PATH DX DY"},
        {"play 0\n", "line 1: expected: play LEVEL"},
        {"play 2 --bot dancer\n", "line 1: unknown bot \"dancer\""},
        {"date 2026-02-30\n", "line 1: expected: date YYYY-MM-DD[THH:MM]"},
        {"wait -1\n", "line 1: expected: wait SECONDS"},
        {"ad maybe\n", "line 1: expected: ad success|fail|none"},
        {"dump now\n", "line 1: dump takes no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScreenScriptResult r = Run(c.script);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.log.find(c.message), std::string::npos) << r.log;
        EXPECT_TRUE(r.dumps.empty()) << "nothing ran, not even the dump before the bad line";
        // Holds for each case in turn, so all of them can share one store path without one
        // affecting the next.
        EXPECT_FALSE(std::filesystem::exists(store())) << "no store was made";
    }
}

TEST_F(ScreenScriptTest, AStepThatCannotRunLeavesTheStoreAsItWas) {
    // A first successful launch writes the store, so there is real content to compare with after
    // the failing one.
    ASSERT_EQ(Run("play 1 --seed 2\n").exitCode, 0);
    const std::string before = FileText(store() + "/store.kv");
    ASSERT_FALSE(before.empty());
    // The level is played and paid before the bad tap: none of it may reach the store.
    ScreenScriptResult r = Run("play 2 --seed 3\ndump\ntap MenuUI/Right/NoSuchButton\n");
    EXPECT_EQ(r.exitCode, 2);
    // The script is well formed, so this error comes up while it runs. The first part of the path
    // names the panel and the rest the widget inside it; an unknown panel has its own message,
    // checked below.
    EXPECT_NE(r.log.find("line 3: \"MenuUI\" has no widget \"Right/NoSuchButton\""), std::string::npos)
        << r.log;
    // The dump taken before the bad tap is still handed back, unlike with a malformed line, where
    // nothing runs.
    EXPECT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(FileText(store() + "/store.kv"), before);
    r = Run("tap NoSuchPanel/Button\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.log.find("line 1: no panel named \"NoSuchPanel\""), std::string::npos) << r.log;
}

TEST_F(ScreenScriptTest, TapsAPlayerCouldNotMakeAreLoggedAndDoNotFire) {
    // A fresh player gets the sign-in pop-up over the menu; Start fires only once it is gone,
    // and then the menu is hidden behind the start reward.
    ScreenScriptResult r = Run("tap GameOverUI/Content/Upgrade/BtnNext\n"
                               "tap MenuUI/ClickStart\n"
                               "dump\n"
                               "tap SignInUI/Content/BtnOne\n"
                               "wait 1\n"
                               "tap MenuUI/ClickStart\n"
                               "wait 1\n"
                               "dump\n"
                               "tap MenuUI/ClickStart\n"
                               "dump\n");
    // A tap that does not fire is no script error: the exit code stays 0, while a path to a
    // missing widget gives 2. A test that needs its taps to land must therefore search the log as
    // well.
    ASSERT_EQ(r.exitCode, 0) << r.log;
    for (const char* refusal : {"line 1: tap GameOverUI/Content/Upgrade/BtnNext does not fire: hidden",
                                "line 2: tap MenuUI/ClickStart does not fire: covered by",
                                "line 9: tap MenuUI/ClickStart does not fire: hidden"})
        EXPECT_NE(r.log.find(refusal), std::string::npos) << refusal << "\n" << r.log;
    EXPECT_EQ(r.log.find("line 6: tap"), std::string::npos) << r.log;
    ASSERT_EQ(r.dumps.size(), 3u);
    // The cut length must equal the length of the expected text: the bracket plus the quoted name
    // makes 1 + 10 = 11 characters. Change both together.
    EXPECT_EQ(DumpValue(r.dumps[0], "panels").substr(0, 11), "[\"SignInUI\"") << r.dumps[0];
    EXPECT_EQ(DumpValue(r.dumps[1], "panels").substr(0, 19), "[\"StartGameAwardUI\"") << r.dumps[1];
    EXPECT_EQ(DumpValue(r.dumps[1], "signin").substr(0, 13), "{\"claimed\":1,");
    EXPECT_EQ(DumpValue(r.dumps[1], "panels"), DumpValue(r.dumps[2], "panels"));
}

TEST_F(ScreenScriptTest, TheDateSetBeforeStartUpIsTheGamesDayAndRunsOnWithTheGame) {
    // The first date comes ahead of start-up, the second moves the clock of a game already
    // running. 23:59 plus 90 s is 0:00:30 on the next day, and start-up adds a little more.
    ScreenScriptResult r = Run("date 2026-03-01T23:59\nwait 90\ndump\ndate 2027-01-05\ndump\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.dumps.size(), 2u);
    // Start-up and the wait took the clock past midnight.
    EXPECT_EQ(DumpValue(r.dumps[0], "date").substr(0, 13), "\"2026/3/2 0:0");
    // A date without a time means midnight. Seconds are left out of the comparison.
    EXPECT_EQ(DumpValue(r.dumps[1], "date").substr(0, 15), "\"2027/1/5 0:00:");
    // The sign-in start stays on March 1, the day the game was launched, although the clock had
    // reached March 2 by the time of the dump.
    EXPECT_EQ(DumpValue(r.dumps[0], "signin"),
              "{\"claimed\":0,\"days\":[],\"due\":true,\"over\":false,\"start\":\"2026/3/1\"}");
}

TEST_F(ScreenScriptTest, ScriptsOnOneStoreAreLaunchesOfOneGame) {
    ScreenScriptResult first = Run("dump\nplay 1 --seed 5 --bot seeker\ndump\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    ASSERT_EQ(first.dumps.size(), 2u);
    EXPECT_EQ(DumpValue(first.dumps[0], "level"), "1");
    EXPECT_EQ(DumpValue(first.dumps[0], "coins"), "0");
    // The shop entry is null while the shop is closed; the buying test below shows its fields when
    // open.
    EXPECT_EQ(DumpValue(first.dumps[0], "shop"), "null");
    EXPECT_EQ(DumpValue(first.dumps[0], "settings"), "{\"sound\":true,\"music\":true,\"vibration\":true}");
    EXPECT_EQ(DumpValue(first.dumps[1], "level"), "2") << "the seeker wins level 1";
    // Kept as text and compared with the next launch, so the test does not depend on the exact sum
    // the level pays.
    const std::string coins = DumpValue(first.dumps[1], "coins");
    EXPECT_GT(std::stoi(coins), 0);
    ScreenScriptResult second = Run("dump\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    ASSERT_EQ(second.dumps.size(), 1u);
    EXPECT_EQ(DumpValue(second.dumps[0], "level"), "2");
    EXPECT_EQ(DumpValue(second.dumps[0], "coins"), coins);
    EXPECT_EQ(DumpValue(second.dumps[0], "panels").substr(0, 1), "[");
}

TEST_F(ScreenScriptTest, BuysEquipsAndPlaysALevelInTheBoughtWeapon) {
    // Put into the script between "tap " and a line break, so it makes up one script line, the
    // sixth. The line number expected in the log further down counts on that.
    const std::string item = "ShopUI/Content/SkinGroup/ScrollView/Viewport/ContentGroup/Page0/Items/Item102";
    // A fresh store holds no coins, so two levels are played first to earn the price; fixed seeds
    // keep their roads the same on each run.
    ScreenScriptResult r = Run("play 1 --seed 5\n"
                               "play 2 --seed 5\n"
                               "tap BoxUI/Content/BG/BGClose\n"
                               "wait 1\n"
                               "tap MenuUI/Right/Shop\n"
                               "tap " +
                               item +
                               "\n"
                               "tap ShopUI/Content/SkinGroup/Btn/BtnBuy\n"
                               "wait 1\n"
                               "tap ShopUI/Content/SkinGroup/Btn/BtnEquip\n"
                               "dump\n"
                               "tap ShopUI/Close\n"
                               "wait 1\n"
                               "play 3 --seed 5\n"
                               "dump\n");
    ASSERT_EQ(r.exitCode, 0) << r.log;
    // Guards every tap above: a refused one would leave the exit code at 0 and show up later as a
    // puzzling mismatch.
    EXPECT_EQ(r.log.find("does not fire"), std::string::npos) << r.log;
    ASSERT_EQ(r.dumps.size(), 2u);
    const std::string& shop = r.dumps[0];
    EXPECT_EQ(DumpValue(shop, "shop"), "{\"tab\":\"Weapon\",\"page\":0,\"pages\":2,\"chosen\":102}");
    // The free starter pistol and recruit skin come with the profile, worn by soldier 2.
    EXPECT_EQ(DumpValue(shop, "owned"), "[101,102,201]");
    // Equipping 102 does not take 101 out of the list. What the squad wears is told by the next
    // check.
    EXPECT_EQ(DumpValue(shop, "equipped"), "[101,102,201]");
    EXPECT_EQ(DumpValue(shop, "squad"), "{\"player\":\"Role_4\",\"gun\":\"Gun_4_Dual\"}")
        << "redressed at once";
    EXPECT_NE(r.log.find("line 13: level 3 won, coins +"), std::string::npos) << r.log;
    EXPECT_NE(r.log.find("squad {\"player\":\"Role_4\",\"gun\":\"Gun_4_Dual\"}"), std::string::npos)
        << "the run starts in the bought gun\n"
        << r.log;
    EXPECT_EQ(DumpValue(r.dumps[1], "level"), "4");
    EXPECT_EQ(DumpValue(r.dumps[1], "equipped"), "[101,102,201]");
}

TEST_F(ScreenScriptTest, SettingsSurviveARestartAndAButtonCoolingDownDoesNotFire) {
    ScreenScriptResult first = Run("tap SignInUI/Content/BtnOne\n"
                                   "wait 1\n"
                                   "tap MenuUI/Top/Setting\n"
                                   "tap SettingUI/BG/Close\n"
                                   "tap MenuUI/Top/Setting\n"
                                   "wait 1\n"
                                   "tap MenuUI/Top/Setting\n"
                                   "wait 1\n"
                                   "tap MenuUI/Top/Setting\n"
                                   "tap SettingUI/BG/Sound/SoundOff\n"
                                   "tap SettingUI/BG/Vibration/VibrateOff\n"
                                   "dump\n");
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("line 5: tap MenuUI/Top/Setting does not fire: cooling down"), std::string::npos)
        << first.log;
    EXPECT_NE(first.log.find("line 9: tap MenuUI/Top/Setting does not fire: covered by"), std::string::npos)
        << first.log;
    ASSERT_EQ(first.dumps.size(), 1u);
    EXPECT_EQ(DumpValue(first.dumps[0], "panels").substr(0, 12), "[\"SettingUI\"");
    // The script taps the sound and vibration switches, yet music is off too: SoundOff turns off
    // both.
    const std::string off = "{\"sound\":false,\"music\":false,\"vibration\":false}";
    EXPECT_EQ(DumpValue(first.dumps[0], "settings"), off);
    // This launch touches no setting, so the values it dumps must have come from the store.
    ScreenScriptResult second = Run("dump\n");
    ASSERT_EQ(second.exitCode, 0) << second.log;
    ASSERT_EQ(second.dumps.size(), 1u);
    EXPECT_EQ(DumpValue(second.dumps[0], "settings"), off);
}

} // namespace
