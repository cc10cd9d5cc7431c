#include "Player/SkinManager.h"
#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Config/DefaultModelData.h"
#include "Config/ShopData.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Shell/GameState.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"
#include "Support/LogCapture.h"
#include "Support/TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
using Config::EShopTogType;
using Config::EShopType;

struct ChangeRecorder {
    std::vector<uint32_t> ids;
    void OnChange(uint32_t id) { ids.push_back(id); }
};

// A small shop: default models for 2 and 4, a weapon, two skins for slot 2, a special outfit
// with no gun, the sign-in skin and an "other" prize.
class SkinManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetDirectory(dir.path());
        PlayerPrefs::DeleteAll();
        MessageCenter::Clear();
        auto shop = std::make_unique<Config::ShopDataConfig>();
        auto add = [&](uint32_t id, EShopTogType tog, EShopType type, int number, std::string gun,
                       std::string body) {
            Config::ShopData r;
            r.ID = id;
            r.ShopTogType = tog;
            r.ShopType = type;
            r.Number = number;
            r.Model_Gun = std::move(gun);
            r.Model_Player = std::move(body);
            r.Price = 100; // none of them free: free default items are given at start (own test)
            shop->AddData(r);
        };
        add(101, EShopTogType::Weapon, EShopType::Coin, 2, "Rifle", "");
        add(201, EShopTogType::Skin, EShopType::Coin, 2, "", "Blue");
        add(203, EShopTogType::Skin, EShopType::Coin, 2, "", "Red");
        add(202, EShopTogType::Skin, EShopType::Other, 2, "", "Gold");
        add(301, EShopTogType::Special, EShopType::Other, 4, "", "Astronaut");
        add(204, EShopTogType::Skin, EShopType::Other, 4, "", "Green");
        ConfigManger::Instance().AddConfig<Config::ShopData>(std::move(shop));
        auto models = std::make_unique<Config::DefaultModelDataConfig>();
        for (uint32_t n : {2u, 4u}) {
            Config::DefaultModelData d;
            d.ID = n;
            d.Model_Gun = "Gun" + std::to_string(n);
            d.Model_Player = "Body" + std::to_string(n);
            models->AddData(d);
        }
        ConfigManger::Instance().AddConfig<Config::DefaultModelData>(std::move(models));
        skins().InitData();
        MessageCenter::AddListener(MessageID::CHANGE_SKIN,
                                   Extend::Event::MakeCallback<&ChangeRecorder::OnChange>(&changes));
    }
    void TearDown() override {
        GameState::ResetForTests();
        PlayerPrefs::Save();
    }
    static SkinManager& skins() { return SkinManager::Instance(); }

    TempDir dir;
    ChangeRecorder changes;
};
} // namespace

TEST_F(SkinManagerTest, OwningDoesNotEquipAndASecondSkinReplacesTheFirst) {
    skins().SetUnlock(201);
    EXPECT_TRUE(skins().IsUnlock(201));
    EXPECT_FALSE(skins().IsEquip(201));
    skins().SetEquip(201);
    EXPECT_TRUE(skins().IsEquip(201));
    skins().SetUnlock(203);
    skins().SetEquip(203);
    EXPECT_TRUE(skins().IsEquip(203));
    EXPECT_FALSE(skins().IsEquip(201));
    EXPECT_EQ(skins().GetSkinData(2).Model_Player, "Red");
    skins().SetUnload(203);
    EXPECT_EQ(skins().GetSkinData(2).Model_Player, "Body2"); // back to the default model
    EXPECT_EQ(changes.ids, (std::vector<uint32_t>{201, 201, 203, 203, 203}));
    // The record survives a restart.
    skins().InitData();
    EXPECT_TRUE(skins().IsUnlock(203));
}

TEST_F(SkinManagerTest, EquippingWithoutOwningLogsButStillAnnounces) {
    LogCapture log;
    skins().SetEquip(203);
    EXPECT_TRUE(log.HasError("还未拥有 id = 203"));
    EXPECT_FALSE(skins().IsEquip(203));
    EXPECT_EQ(changes.ids, (std::vector<uint32_t>{203}));
    // Unknown ids: nothing at all.
    skins().SetUnlock(999);
    skins().SetEquip(999);
    skins().SetUnload(999);
    EXPECT_FALSE(skins().IsUnlock(999));
    EXPECT_EQ(changes.ids.size(), 1u);
}

TEST_F(SkinManagerTest, SpecialOutfitIsTakenAsItIsOtherwiseDefaultsFillGaps) {
    skins().SetUnlock(101);
    skins().SetEquip(101);
    Skin two = skins().GetSkinData(2);
    EXPECT_EQ(two.Model_Weapon, "Rifle");
    EXPECT_EQ(two.Model_Player, "Body2"); // no skin equipped: the default
    skins().SetUnlock(301);
    skins().SetEquip(301);
    Skin four = skins().GetSkinData(4);
    EXPECT_EQ(four.Model_Player, "Astronaut");
    EXPECT_EQ(four.Model_Weapon, ""); // a special outfit's empty gun stays empty
    Skin eight = skins().GetSkinData(8);
    EXPECT_EQ(eight.Model_Player, "");
}

TEST_F(SkinManagerTest, LockListsLeaveOutOwnedItemsAndTheSignInSkin) {
    std::vector<int> prizes;
    skins().GetLockData(prizes, EShopType::Other, true);
    EXPECT_EQ(prizes, (std::vector<int>{204, 301})); // skins, then weapons, then specials; no 202
    skins().SetUnlock(204);
    skins().GetLockData(prizes, EShopType::Other, true);
    EXPECT_EQ(prizes, (std::vector<int>{301}));
    auto coinSkins = skins().GetLockData(EShopTogType::Skin, EShopType::Coin, false);
    ASSERT_EQ(coinSkins.size(), 2u);
    EXPECT_EQ(coinSkins[0]->ID, 201u);
    EXPECT_EQ(skins().GetLockData(EShopTogType::Skin, EShopType::Other, false).size(), 0u);
    EXPECT_EQ(skins().GetLockData(EShopTogType::Skin, EShopType::Other, true).size(), 1u); // 202
    EXPECT_EQ(skins().CanBuySkinList, (std::vector<uint32_t>{201, 203}));
}

TEST_F(SkinManagerTest, DamagedStoredRecordStartsFreshAndKeepsTheTextInTheLog) {
    PlayerPrefs::SetString("key_skin", "{\"WeaponUnlcok\": [1, ");
    LogCapture log;
    skins().InitData();
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"key_skin", "WeaponUnlcok"})) << log.Dump();
    EXPECT_FALSE(skins().IsUnlock(101));
    skins().SetUnlock(101); // and it works from there
    EXPECT_TRUE(skins().IsUnlock(101));
}

TEST_F(SkinManagerTest, ATriedItemDressesItsSoldierUntilTheTrialEnds) {
    int redressed = 0;
    skins().redressSquad = [&] { ++redressed; };
    skins().SetUnlock(201);
    skins().SetEquip(201);
    skins().SetUnlock(301);
    skins().SetEquip(301);
    changes.ids.clear();
    struct Case {
        uint32_t tried;
        int number;
        const char* gun;
        const char* body;
    };
    const Case cases[] = {
        {203, 2, "Gun2", "Red"},   // a skin not owned replaces the equipped one for the trial
        {203, 4, "", "Astronaut"}, // other soldiers keep what they wear
        {101, 2, "Rifle", "Blue"}, // a tried weapon keeps the equipped skin
        {204, 4, "Gun4", "Green"}, // a tried skin sets aside the equipped special outfit
        {301, 2, "Gun2", "Blue"},  // a special of another soldier changes nothing here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("try " + std::to_string(c.tried) + " on " + std::to_string(c.number));
        skins().SetTryOut(c.tried);
        const Skin worn = skins().GetSkinData(c.number);
        EXPECT_EQ(worn.Model_Weapon, c.gun);
        EXPECT_EQ(worn.Model_Player, c.body);
    }
    EXPECT_EQ(redressed, 5) << "every trial redresses the squad on the road";
    EXPECT_EQ(changes.ids, (std::vector<uint32_t>{203, 203, 101, 204, 301}));
    EXPECT_FALSE(skins().IsUnlock(203)) << "a trial owns nothing";

    skins().ResetTryOut();
    EXPECT_EQ(skins().GetSkinData(2).Model_Player, "Blue");
    EXPECT_EQ(skins().GetSkinData(4).Model_Player, "Astronaut");
    skins().redressSquad = nullptr;
}

// The free default weapon and skin come owned and worn; a priced one, or a slot already taken,
// is left as it is, and a starter taken off stays off across launches.
TEST_F(SkinManagerTest, FreeStartersAreOwnedAndWornOnceOnly) {
    auto table = std::make_unique<Config::ShopDataConfig>();
    auto add = [&](uint32_t id, EShopTogType tog, int price, int number) {
        Config::ShopData r;
        r.ID = id;
        r.ShopTogType = tog;
        r.ShopType = EShopType::Coin;
        r.Price = price;
        r.Number = number;
        table->AddData(r);
    };
    add(Const::WEAPON_DEFAULT, EShopTogType::Weapon, 0, 2);
    add(Const::SKINID_DEFAULT, EShopTogType::Skin, 0, 2);
    add(203, EShopTogType::Skin, 0, 4); // free but not a starter
    ConfigManger::Instance().Clear();
    ConfigManger::Instance().AddConfig<Config::ShopData>(std::move(table));
    PlayerPrefs::DeleteKey("key_skin");
    skins().InitData();
    EXPECT_TRUE(skins().IsEquip(Const::WEAPON_DEFAULT));
    EXPECT_TRUE(skins().IsEquip(Const::SKINID_DEFAULT));
    EXPECT_FALSE(skins().IsUnlock(203));
    EXPECT_TRUE(changes.ids.empty()) << "given quietly at start-up";

    skins().SetUnload(Const::WEAPON_DEFAULT);
    skins().InitData();
    EXPECT_TRUE(skins().IsUnlock(Const::WEAPON_DEFAULT));
    EXPECT_FALSE(skins().IsEquip(Const::WEAPON_DEFAULT)) << "taken off, it stays off";

    // A stored record from before: another skin worn in the slot stays worn.
    PlayerPrefs::SetString("key_skin", R"({"SkinUnlcok":[202],"SkinEquip":[{"Key":2,"Value":202}]})");
    skins().InitData();
    EXPECT_TRUE(skins().IsUnlock(Const::SKINID_DEFAULT));
    EXPECT_FALSE(skins().IsEquip(Const::SKINID_DEFAULT));

    // Priced starters are bought like anything else.
    table = std::make_unique<Config::ShopDataConfig>();
    add(Const::WEAPON_DEFAULT, EShopTogType::Weapon, 50, 2);
    ConfigManger::Instance().Clear();
    ConfigManger::Instance().AddConfig<Config::ShopData>(std::move(table));
    PlayerPrefs::DeleteKey("key_skin");
    skins().InitData();
    EXPECT_FALSE(skins().IsUnlock(Const::WEAPON_DEFAULT));
}
