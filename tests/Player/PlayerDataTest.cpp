// The profile: every stored key with its default, the coin bounds and their message, the
// upgrades, the daily flags, the sign-in rules and the JSON forms of its records.
#include "Player/PlayerData.h"
#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Config/ShopData.h"
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Player/SkinPackJD.h"
#include "Shell/GameState.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include "Player/SkinManager.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Records what a message carried.
struct Recorder {
    // One entry per message in order of arrival, so a test can check both the value sent and how
    // often it was sent.
    std::vector<int> values;
    int calls = 0;
    void OnInt(int v) { values.push_back(v); }
    void OnNone() { ++calls; }
};

// The time FakeClock reports. Assigning it moves the clock at once for code that asks DateTime for
// the current time.
DateTime fakeNow;
DateTime FakeClock() {
    return fakeNow;
}

// Runs each test on an emptied store in a temporary folder, with the clock frozen at 2024/5/1
// 10:00. PlayerData is a singleton that outlives a test, so the Initialize call in SetUp is what
// brings it back to the state of the store.
class PlayerDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousClock = DateTime::SetClock(&FakeClock);
        // Must come before Initialize, which writes the current time as the first start time and
        // dates the fresh sign-in record.
        SetToday(2024, 5, 1);
        PlayerPrefs::SetDirectory(dir.path());
        PlayerPrefs::DeleteAll();
        // Listeners hold the address of a Recorder that lives inside a test body, so registrations
        // left by an earlier test must go before anything sends a message.
        MessageCenter::Clear();
        data().Initialize();
    }
    void TearDown() override {
        GameState::ResetForTests();
        PlayerPrefs::Save(); // before the folder goes
        DateTime::SetClock(previousClock);
    }

    static void SetToday(int year, int month, int day, int hour = 10) {
        // FromParts returns an optional that is dereferenced unchecked, so callers must pass a
        // real calendar date.
        fakeNow = *DateTime::FromParts(year, month, day, hour, 0, 0);
    }
    static PlayerData& data() { return PlayerData::Instance(); }
    // Registers the recorder by address: it has to stay alive until the listeners are cleared or
    // the last message has been sent.
    Recorder& Listen(std::string_view message, Recorder& r) {
        MessageCenter::AddListener(message, Extend::Event::MakeCallback<&Recorder::OnInt>(&r));
        return r;
    }

    // As a member it is destroyed after TearDown has run, so the Save there still finds its
    // folder.
    TempDir dir;
    DateTime::Clock previousClock = nullptr;
};

// Ties a wrapper to its stored key and default through a member pointer, so that one loop can
// check all the integer fields.
struct IntKey {
    PrefsInt PlayerData::*field;
    const char* key;
    int defaultValue;
};
// The key is not always the field name: SceneLevel is stored as key_SceneLevel and
// UpgradeLvADDamage as UpgradeLvADFireDamage. These strings are the save format, so renaming one
// would leave the values saved under it unread.
const IntKey kIntKeys[] = {
    {&PlayerData::SceneLevel, "key_SceneLevel", 1},
    {&PlayerData::HighScore, "HighScore", 0},
    {&PlayerData::PeopleLv, "PeopleLv", 1},
    {&PlayerData::IncomeLv, "IncomeLv", 1},
    {&PlayerData::BigSoldierLv, "BigSoldierLv", 0},
    {&PlayerData::FireRateLv, "FireRateLv", 1},
    {&PlayerData::DamageLv, "DamageLv", 1},
    {&PlayerData::UpgradeLvADPeople, "UpgradeLvADPeople", 0},
    {&PlayerData::UpgradeLvADIncome, "UpgradeLvADIncome", 0},
    {&PlayerData::UpgradeLvADBigSoldier, "UpgradeLvADBigSoldier", 0},
    {&PlayerData::UpgradeLvADFireRate, "UpgradeLvADFireRate", 0},
    {&PlayerData::UpgradeLvADDamage, "UpgradeLvADFireDamage", 0},
    {&PlayerData::WeaponID, "WeaponID", 0},
    {&PlayerData::NewUnLockWeapon, "NewUnLockWeapon", -1},
    {&PlayerData::Gold, "Gold", 0},
    {&PlayerData::LastGiftOpen, "key_LastGiftOpen", 0},
    {&PlayerData::OpenBoxCount, "key_OpenBoxCount", 0},
    {&PlayerData::BoxBestCount, "key_BoxBestCount", 0},
    {&PlayerData::ShowRouletteDate, "ShowRouletteDate", 0},
    {&PlayerData::PermanentBonus, "PermanentBonus", 0},
    {&PlayerData::PlayerRank, "PlayerRank", 16000},
    {&PlayerData::PlayerLossCount, "PlayerLossCount", 0},
};

TEST_F(PlayerDataTest, FirstRunHasEveryDefaultAndWritesOnlyTheDerivedValues) {
    for (const auto& k : kIntKeys) {
        const PrefsInt& w = data().*k.field;
        EXPECT_EQ(w.prefsKey(), k.key);
        EXPECT_EQ(w.GetValue(), k.defaultValue) << k.key;
    }
    EXPECT_EQ(data().Pellu.prefsKey(), "key_followPellu");
    EXPECT_FALSE(data().Pellu.GetValue());
    EXPECT_EQ(data().PrivacyState.prefsKey(), "PrivacyState");
    EXPECT_FALSE(data().PrivacyState.GetValue());
    EXPECT_EQ(data().SignIn.prefsKey(), "key_Signin");
    // The fresh record takes its StartTime from the fake clock and exists in memory only; the
    // entry count at the end of the test shows that it was not stored.
    EXPECT_EQ(data().SignIn.GetValue(), R"({"CurSignIn":[],"StartTime":"2024/5/1"})");
    EXPECT_EQ(data().GetSignDayIdx(), 0);

    // Only the shot interval and the first start time are written on the first run.
    EXPECT_EQ(PlayerPrefs::GetFloat("ShootSpeed", -1), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("OnhookIncome"), "2024/5/1 10:00:00");
    // Two entries in total prove that reading the other fields, the sign-in record included, wrote
    // none of their defaults to the store.
    EXPECT_EQ(PlayerPrefs::Store().Count(), 2u);
}

TEST_F(PlayerDataTest, StoredValuesWinOverDefaults) {
    // Adding 7 makes each stored value differ from its default, for example -1 becomes 6 and 16000
    // becomes 16007, so a default that slipped through would show.
    for (const auto& k : kIntKeys)
        PlayerPrefs::SetInt(k.key, k.defaultValue + 7);
    // The fire rate level is stored as 1 + 7 = 8, from which the interval would work out as 1 / 9.
    // Reading back 0.125 therefore shows that Initialize keeps a stored interval and does not
    // derive it again.
    PlayerPrefs::SetFloat("ShootSpeed", 0.125f);
    PlayerPrefs::SetInt("key_followPellu", 1);
    PlayerPrefs::SetString("OnhookIncome", "2023/1/1 8:00:00");
    // A later day than the one in SetUp, so a start time written anew would differ from the stored
    // one.
    SetToday(2024, 6, 1);
    // Acts as a restart: the wrappers cache what they read, so the values put straight into the
    // store are picked up only by initializing again.
    data().Initialize();
    for (const auto& k : kIntKeys)
        EXPECT_EQ((data().*k.field).GetValue(), k.defaultValue + 7) << k.key;
    EXPECT_EQ(data().ShootSpeed.GetValue(), 0.125f);
    EXPECT_TRUE(data().Pellu.GetValue());
    EXPECT_EQ(PlayerPrefs::GetString("OnhookIncome"), "2023/1/1 8:00:00"); // written once, never again
}

// ChangeCoin clamps the new balance to 0..MAXINT, stores it, and sends it as the message value
// unless the change is delayed.
TEST_F(PlayerDataTest, CoinsStayWithinZeroAndTheCap) {
    struct Case {
        int start;
        int num;
        int expected;
    };
    // The cases step around this bound: cap - 50 plus 49 is the largest sum that stays below it,
    // plus 50 lands on it, and plus 100 is cut back to it. 100 + INT_MAX does not fit in an int,
    // so the clamp has to hold for sums beyond the int range too.
    const int cap = Const::MAXINT;
    const Case cases[] =
        {
            {30, -50, 0},        {cap - 50, 100, cap},
            {cap - 50, 50, cap}, {cap - 50, 49, cap - 1},
            {5, 10, 15},         {100, INT_MAX, cap},
            {cap, 0, cap},       {0, INT_MIN, 0}, // a huge loss must not wrap around into a full purse
            {cap, INT_MIN, 0},
        };
    Recorder coin;
    Listen(MessageID::UPDATE_COIN, coin);
    for (const auto& c : cases) {
        data().Gold.SetValue(c.start);
        data().ChangeCoin(c.num, false);
        EXPECT_EQ(data().Gold.GetValue(), c.expected) << c.start << " + " << c.num;
        EXPECT_EQ(PlayerPrefs::GetInt("Gold"), c.expected);
        // Stops the test here if no message came, because back() on an empty vector is undefined.
        ASSERT_FALSE(coin.values.empty());
        EXPECT_EQ(coin.values.back(), c.expected);
    }
    // One message per case, even for the change by 0 that leaves the balance at the cap. It also
    // shows that setting Gold directly announces nothing.
    EXPECT_EQ(coin.values.size(), std::size(cases));

    data().ChangeCoin(-1, true); // delayed: no message
    EXPECT_EQ(coin.values.size(), std::size(cases));
}

TEST_F(PlayerDataTest, UpgradesStoreTheLevelAndAnnounceIt) {
    struct Case {
        void (PlayerData::*upgrade)(int);
        PrefsInt PlayerData::*field;
        std::string_view message;
        int after; // level after +2 from its default
        // The value the message carries. It equals the stored level except for the big soldier,
        // which goes from 0 to 2 but sends 3.
        int sent;
    };
    const Case cases[] = {
        {&PlayerData::UpgradeFireRateLv, &PlayerData::FireRateLv, MessageID::UPDATE_FIRERATE_LV, 3, 3},
        {&PlayerData::UpgradeDamageLv, &PlayerData::DamageLv, MessageID::UPDATE_DAMAGE_LV, 3, 3},
        {&PlayerData::UpgradePeopleLv, &PlayerData::PeopleLv, MessageID::UPDATE_People_LV, 3, 3},
        {&PlayerData::UpgradeIncomeLv, &PlayerData::IncomeLv, MessageID::UPDATE_INCOME_LV, 3, 3},
        {&PlayerData::UpgradeBigSoldierLv, &PlayerData::BigSoldierLv, MessageID::UPDATE_BIGSOLDIER_LV, 2, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Recorder r;
        Listen(c.message, r);
        (data().*c.upgrade)(2);
        const PrefsInt& level = data().*c.field;
        EXPECT_EQ(level.GetValue(), c.after);
        EXPECT_EQ(PlayerPrefs::GetInt(level.prefsKey()), c.after);
        // Comparing with a one-element vector also fails when an upgrade announces itself twice.
        EXPECT_EQ(r.values, std::vector<int>{c.sent});
        // The recorder dies at the end of this pass, so its listener has to be removed before the
        // next upgrade runs.
        MessageCenter::Clear();
    }
    // The fire rate upgrade also refreshes the shot interval, in the wrapper and in the store,
    // without a separate SaveShootSpeed call.
    EXPECT_EQ(data().ShootSpeed.GetValue(), 0.25f); // 1 / (3 + 1)
    EXPECT_EQ(PlayerPrefs::GetFloat("ShootSpeed"), 0.25f);
}

// The interval is 1 / (level + 1) held within 0..1. Level 99 gives 0.01, level 0 gives 1, and
// level -5 gives 1 / -4, which is raised to 0. Level -1 would divide by zero and is expected to
// give 1, while INT_MAX must come out near 0 although adding one to it does not fit in an int.
TEST_F(PlayerDataTest, ShotIntervalStaysWithinZeroAndOne) {
    const std::pair<int, float> cases[] = {{1, 0.5f},  {0, 1.0f},       {-1, 1.0f},
                                           {-5, 0.0f}, {INT_MAX, 0.0f}, {99, 0.01f}};
    for (const auto& [level, expected] : cases) {
        // SaveShootSpeed takes no argument and works from the stored level, so the level has to be
        // set first.
        data().FireRateLv.SetValue(level);
        data().SaveShootSpeed();
        EXPECT_NEAR(data().ShootSpeed.GetValue(), expected, 1e-6f) << level;
    }
}

// UseAdUpgrade records the current LevelID1 value under the key of the group. For fire rate,
// CanAdUpgrade refuses while that record matches the current level, so a marker of 5 blocks level
// 5 and lets level 6 through.
TEST_F(PlayerDataTest, AdUpgradeForFireRateOncePerLevelDamageAlways) {
    // Set in the store without initializing again, so the level is looked up there at the time of
    // the call.
    PlayerPrefs::SetInt("LevelID1", 5);
    EXPECT_TRUE(data().CanAdUpgrade(EUpgradeGroupType::FireRate));
    data().UseAdUpgrade(EUpgradeGroupType::FireRate);
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradeLvADFireRate"), 5);
    EXPECT_FALSE(data().CanAdUpgrade(EUpgradeGroupType::FireRate));

    data().UseAdUpgrade(EUpgradeGroupType::Damage);
    // The marker is written for damage as well, yet the next check shows that it does not stop
    // another upgrade.
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradeLvADFireDamage"), 5);
    EXPECT_TRUE(data().CanAdUpgrade(EUpgradeGroupType::Damage));
    // A group value cast from 7 gets a refusal, not the free pass that damage has.
    EXPECT_FALSE(data().CanAdUpgrade(static_cast<EUpgradeGroupType>(7)));

    PlayerPrefs::SetInt("LevelID1", 6);
    EXPECT_TRUE(data().CanAdUpgrade(EUpgradeGroupType::FireRate));
}

// HasShowRoulette stores the bare day number. No day is numbered 0, so the default of 0 allows the
// first showing.
TEST_F(PlayerDataTest, RouletteComparesOnlyTheDayOfTheMonth) {
    SetToday(2024, 5, 5);
    EXPECT_TRUE(data().CanShowRoulette());
    data().HasShowRoulette();
    EXPECT_EQ(PlayerPrefs::GetInt("ShowRouletteDate"), 5);
    EXPECT_FALSE(data().CanShowRoulette());
    SetToday(2024, 5, 6);
    EXPECT_TRUE(data().CanShowRoulette());
    // A month later the day number is 5 again and equals the stored one, so the roulette counts as
    // already shown.
    SetToday(2024, 6, 5);
    EXPECT_FALSE(data().CanShowRoulette());
}

// The marker key ends in the short date, so a new day looks up a key that does not exist yet and
// no reset is needed. GetShareState returns true while the day is still unmarked.
TEST_F(PlayerDataTest, ShareMarkerIsOneKeyPerDay) {
    EXPECT_TRUE(data().GetShareState());
    data().SetShareState();
    EXPECT_FALSE(data().GetShareState());
    EXPECT_EQ(PlayerPrefs::GetInt("key_share_data_2024/5/1", -1), 1);
    SetToday(2024, 5, 2);
    EXPECT_TRUE(data().GetShareState());
}

TEST_F(PlayerDataTest, FollowFlagIsStoredAndAnnounced) {
    Recorder r;
    // This message carries no value, so the recorder counts calls instead of collecting numbers.
    MessageCenter::AddListener(MessageID::UI_FollowPellu, Extend::Event::MakeCallback<&Recorder::OnNone>(&r));
    data().SetFollowPellu();
    EXPECT_TRUE(data().Pellu.GetValue());
    EXPECT_EQ(PlayerPrefs::GetInt("key_followPellu"), 1);
    EXPECT_EQ(r.calls, 1);
}

TEST_F(PlayerDataTest, FirstClaimPaysTheDayTimesTheMultiplierAndIsStored) {
    Recorder coin;
    Listen(MessageID::UPDATE_COIN, coin);
    data().GetSignAward(2);
    // The first day is worth 588 coins, and 588 * 2 = 1176.
    EXPECT_EQ(data().Gold.GetValue(), 1176);
    EXPECT_EQ(coin.values, std::vector<int>{1176});
    EXPECT_EQ(PlayerPrefs::GetString("key_Signin"), R"({"CurSignIn":["2024/5/1"],"StartTime":"2024/5/1"})");
    // The index is the number of claims on record, which makes it the zero-based position of the
    // next day to claim.
    EXPECT_EQ(data().GetSignDayIdx(), 1);

    // A second claim the same day changes nothing (the sign-in screen test sees its hint).
    data().GetSignAward(2);
    EXPECT_EQ(data().Gold.GetValue(), 1176);
    EXPECT_EQ(data().GetSignDayIdx(), 1);

    // The record survives a restart.
    data().Initialize();
    EXPECT_EQ(data().SigninData().CurSignIn, std::vector<std::string>{"2024/5/1"});
}

// CanGetSign compares the last claimed calendar day with the given time and ignores the hours:
// 23:00 on the claimed day is refused, while 0:00 on the next day is enough. Gaps between claims
// do not matter, a last claim in the future blocks the offer, and seven entries end it for good.
TEST_F(PlayerDataTest, ClaimOfferNeedsALaterCalendarDay) {
    struct Case {
        const char* name;
        std::vector<std::string> claimed;
        DateTime at;
        bool offered;
    };
    const auto at = [](int y, int m, int d, int h = 12) { return *DateTime::FromParts(y, m, d, h, 0, 0); };
    const Case cases[] = {
        {"nothing claimed", {}, at(2024, 5, 1), true},
        {"claimed today", {"2024/5/1"}, at(2024, 5, 1, 23), false},
        {"next day", {"2024/5/1"}, at(2024, 5, 2, 0), true},
        {"days skipped", {"2024/5/1", "2024/5/9"}, at(2024, 6, 30), true},
        {"clock went back", {"2024/5/3"}, at(2024, 5, 2), false},
        {"all seven claimed",
         {"2024/5/1", "2024/5/2", "2024/5/3", "2024/5/4", "2024/5/5", "2024/5/6", "2024/5/7"},
         at(2025, 1, 1),
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SigninData hands out a reference to the live record, so a history can be set up here
        // without paying any coins.
        data().SigninData().CurSignIn = c.claimed;
        EXPECT_EQ(data().CanGetSign(c.at), c.offered);
    }
}

// Moving the clock back must not open a second claim: the last claimed day stays the barrier until
// the clock has gone past it.
TEST_F(PlayerDataTest, ClockSetBackBeforeTheLastClaimPaysNothingUntilThatDayHasPassed) {
    SetToday(2024, 5, 3);
    data().GetSignAward(1);
    ASSERT_EQ(data().Gold.GetValue(), 588);
    // Parts left out count as zero, so the second entry is midnight on 2023/1/1.
    const DateTime back[] = {*DateTime::FromParts(2024, 5, 2, 9), *DateTime::FromParts(2023, 1, 1)};
    for (const DateTime& at : back) {
        SCOPED_TRACE(at.ToString());
        // GetSignAward takes no time and goes by the clock, so the clock must move together with
        // the time passed to CanGetSign.
        fakeNow = at;
        EXPECT_FALSE(data().CanGetSign(at));
        data().GetSignAward(2);
        EXPECT_EQ(data().Gold.GetValue(), 588);
        EXPECT_EQ(data().GetSignDayIdx(), 1);
    }
    SetToday(2024, 5, 4); // the clock is right again: the next day can be claimed
    data().GetSignAward(1);
    // The next valid claim pays the second day, 888, so the refused attempts neither used up a day
    // nor restarted the series.
    EXPECT_EQ(data().Gold.GetValue(), 588 + 888);
}

TEST_F(PlayerDataTest, SevenClaimsPayTheTableAndThenTheSignInIsOver) {
    int expected = 0;
    for (int day = 0; day < 7; ++day) {
        // Day 0 falls on 1 May and day 6 on 13 May, so the month is never overrun.
        SetToday(2024, 5, 1 + 2 * day); // every other day: days need not be consecutive
        ASSERT_TRUE(data().CanGetSign(DateTime::Now()));
        data().GetSignAward(1);
        // This follows the table in Const, whereas the sum written out after the loop pins the
        // table itself to a total of 18016.
        expected += Const::SignInCoin[static_cast<size_t>(day)];
        EXPECT_EQ(data().Gold.GetValue(), expected) << "day " << day + 1;
    }
    // Without a shop record for the sign-in skin the seventh day pays its coins only.
    EXPECT_EQ(expected, 588 + 888 + 1288 + 1588 + 2088 + 2688 + 8888);
    EXPECT_FALSE(data().CanGetSign());
    // On the day of the last claim a refusal could simply mean that today is taken. A later date
    // shows that the series itself is finished.
    SetToday(2024, 7, 1);
    EXPECT_FALSE(data().CanGetSign(DateTime::Now()));
    data().GetSignAward(1);
    EXPECT_EQ(data().Gold.GetValue(), expected);
    EXPECT_EQ(data().GetSignDayIdx(), 7);
}

// When the shop lists the sign-in skin, the skin stands for one share of the seventh day, which
// leaves (multiplier - 1) * 8888 coins: 0 for 1, 8888 for 2 and 17776 for 3.
TEST_F(PlayerDataTest, SeventhDayWithTheSignInSkinInTheShopTakesOneFromTheMultiplier) {
    auto shop = std::make_unique<Config::ShopDataConfig>();
    Config::ShopData skin;
    skin.ID = Const::SKINID_SIGN;
    skin.ShopTogType = Config::EShopTogType::Skin;
    shop->AddData(skin);
    // Ownership of the shop table moves to the manager here, so the table has to be filled
    // beforehand.
    ConfigManger::Instance().AddConfig<Config::ShopData>(std::move(shop));

    const std::pair<int, int> cases[] = {{1, 0}, {2, 8888}, {3, 2 * 8888}}; // multiplier, coins
    for (const auto& [multip, coins] : cases) {
        SCOPED_TRACE(multip);
        PlayerPrefs::DeleteKey("key_skin"); // the skin is not owned yet in each case
        // Has to follow the delete, so that the manager forgets the skin handed out in the
        // previous case.
        SkinManager::Instance().InitData();
        // Six claims ending before the fake day of 2024/5/1 make the next award the seventh.
        data().SigninData().CurSignIn = {"2024/4/1", "2024/4/2", "2024/4/3",
                                         "2024/4/4", "2024/4/5", "2024/4/6"};
        data().Gold.SetValue(0);
        data().GetSignAward(multip);
        EXPECT_EQ(data().Gold.GetValue(), coins);
        EXPECT_EQ(data().GetSignDayIdx(), 7);
        EXPECT_TRUE(SkinManager::Instance().IsUnlock(Const::SKINID_SIGN)); // the seventh day hands it out
    }
}

// Covers text that is no JSON as well as valid JSON of the wrong shape: a string where the list
// belongs, a number in the list, and an array at the top level.
TEST_F(PlayerDataTest, DamagedSignInRecordFallsBackToAFreshOneAndLogsTheText) {
    const char* damaged[] = {
        "not json",
        R"({"CurSignIn":"2024/5/1","StartTime":"2024/5/1"})",
        R"({"CurSignIn":[20240501],"StartTime":"2024/5/1"})",
        R"(["CurSignIn"])",
        "",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        PlayerPrefs::SetString("key_Signin", text);
        PlayerPrefs::SetInt("Gold", 77);
        data().Initialize();
        // Capturing starts after Initialize, so the error has to come from the first use of the
        // record in GetSignDayIdx: the text is parsed on demand.
        LogCapture log;
        EXPECT_EQ(data().GetSignDayIdx(), 0);
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"key_Signin", text})) << log.Dump();
        // Replaced by the fresh record at once; the damaged text lives on in the log only.
        EXPECT_EQ(PlayerPrefs::GetString("key_Signin"), R"({"CurSignIn":[],"StartTime":"2024/5/1"})");
        EXPECT_EQ(PlayerPrefs::GetInt("Gold"), 77); // nothing else in the store is touched

        // Clears the 77 so that the award can be checked as exactly 588. The claim also shows that
        // the replacement record is fully usable.
        data().Gold.SetValue(0);
        data().GetSignAward(1);
        EXPECT_EQ(data().Gold.GetValue(), 588);
        EXPECT_EQ(PlayerPrefs::GetString("key_Signin"),
                  R"({"CurSignIn":["2024/5/1"],"StartTime":"2024/5/1"})");
    }
}

// The record is well formed here and only the date inside it cannot be parsed. It is kept, the bad
// text is logged, and the player still gets the offer instead of being locked out.
TEST_F(PlayerDataTest, UnreadableLastSignInDayStillOffersAClaim) {
    PlayerPrefs::SetString("key_Signin", R"({"CurSignIn":["garbage"],"StartTime":"2024/5/1"})");
    data().Initialize();
    LogCapture log;
    EXPECT_TRUE(data().CanGetSign(DateTime::Now()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"garbage"}));
}

// The text is compared character by character, so the order of the members and the absence of
// spaces are part of the stored format.
TEST(SignJDTest, JsonFormIsCompactWithTwoMembersInOrder) {
    PlayerData::SignJD record;
    record.StartTime = "2024/5/1";
    EXPECT_EQ(record.ToJson(), R"({"CurSignIn":[],"StartTime":"2024/5/1"})");
    record.CurSignIn = {"2024/5/1", "2024/5/2"};
    EXPECT_EQ(record.ToJson(), R"({"CurSignIn":["2024/5/1","2024/5/2"],"StartTime":"2024/5/1"})");

    // Reading is looser than writing: surrounding blanks, a line break and the reverse member
    // order are all accepted.
    auto back =
        PlayerData::SignJD::FromJson(" {\n\"StartTime\": \"2024/4/30\", \"CurSignIn\": [\"2024/5/1\"] } ");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->CurSignIn, std::vector<std::string>{"2024/5/1"});
    EXPECT_EQ(back->StartTime, "2024/4/30");
}

// An empty map is written as {} but a filled one as an array of Key and Value objects, so the
// reader has to cope with both shapes.
TEST(SkinPackJDTest, JsonFormIsIndentedWithMapsAsKeyValueArrays) {
    EXPECT_EQ(SkinPackJD().ToJson(), "{\n"
                                     "  \"WeaponUnlcok\": [],\n"
                                     "  \"SkinUnlcok\": [],\n"
                                     "  \"SpecialUnlock\": [],\n"
                                     "  \"WeaponEquip\": {},\n"
                                     "  \"SkinEquip\": {},\n"
                                     "  \"SpecialEquip\": {}\n"
                                     "}");
    SkinPackJD pack;
    // 4294967295 is the largest 32-bit unsigned value; it must be written as such and not turn
    // into -1.
    pack.WeaponUnlcok = {101, 4294967295u};
    pack.SkinUnlcok = {201};
    // The map sorts its keys, so -2 is written before 1 although it is listed second here.
    pack.SkinEquip = {{1, 201}, {-2, 0}};
    const std::string expected = "{\n"
                                 "  \"WeaponUnlcok\": [\n"
                                 "    101,\n"
                                 "    4294967295\n"
                                 "  ],\n"
                                 "  \"SkinUnlcok\": [\n"
                                 "    201\n"
                                 "  ],\n"
                                 "  \"SpecialUnlock\": [],\n"
                                 "  \"WeaponEquip\": {},\n"
                                 "  \"SkinEquip\": [\n"
                                 "    {\n"
                                 "      \"Key\": -2,\n"
                                 "      \"Value\": 0\n"
                                 "    },\n"
                                 "    {\n"
                                 "      \"Key\": 1,\n"
                                 "      \"Value\": 201\n"
                                 "    }\n"
                                 "  ],\n"
                                 "  \"SpecialEquip\": {}\n"
                                 "}";
    EXPECT_EQ(pack.ToJson(), expected);
    auto back = SkinPackJD::FromJson(expected);
    ASSERT_TRUE(back);
    // Comparing the text written again covers all six members in one check.
    EXPECT_EQ(back->ToJson(), expected);
}

// In the object form the keys are strings, so "2" has to become the number 2. A member that is
// null, like SpecialUnlock, or absent, like WeaponUnlcok, reads as empty and does not make the
// record invalid.
TEST(SkinPackJDTest, ReaderAcceptsBothMapFormsAndMissingMembers) {
    auto pack = SkinPackJD::FromJson(
        R"({"WeaponEquip":[{"Key":3,"Value":105}],"SkinEquip":{"2":203},"SpecialEquip":{},"SpecialUnlock":null})");
    ASSERT_TRUE(pack);
    EXPECT_EQ(pack->WeaponEquip, (std::map<int32_t, uint32_t>{{3, 105}}));
    EXPECT_EQ(pack->SkinEquip, (std::map<int32_t, uint32_t>{{2, 203}}));
    EXPECT_TRUE(pack->SpecialEquip.empty());
    EXPECT_TRUE(pack->WeaponUnlcok.empty());
    EXPECT_TRUE(pack->SpecialUnlock.empty());
}

TEST(SkinPackJDTest, DamagedRecordGivesAnEmptyOneAndLogsTheText) {
    struct Case {
        const char* text;
        // A piece of text the log must contain: the name of the member at fault, or the general
        // problem when no member is to blame.
        const char* reason;
    };
    // The numbers lie just outside their types: -1 and 4294967296 for the unsigned ids, 2147483648
    // for the signed map key. The other rows break the structure, with a missing Value, a key that
    // is no number, or an array at the top level.
    const Case cases[] = {
        {"{", "parse error"},
        {R"({"WeaponUnlcok":[-1]})", "WeaponUnlcok"},
        {R"({"WeaponUnlcok":[4294967296]})", "WeaponUnlcok"},
        {R"({"SkinUnlcok":"201"})", "SkinUnlcok"},
        {R"({"SkinEquip":[{"Key":1}]})", "SkinEquip"},
        {R"({"SkinEquip":[{"Key":2147483648,"Value":1}]})", "SkinEquip"},
        {R"({"SkinEquip":{"one":201}})", "SkinEquip"},
        {R"([1,2])", "expected an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        // Load returns a pack by value even for damaged text, and takes the key only so that the
        // log can name it.
        const SkinPackJD pack = SkinPackJD::Load(c.text, "key_skin");
        EXPECT_EQ(pack.ToJson(), SkinPackJD().ToJson());
        EXPECT_TRUE(log.Contains(LogLevel::Error, {"key_skin", c.reason, c.text})) << log.Dump();
    }
}

} // namespace
