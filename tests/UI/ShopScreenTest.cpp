// The shop through taps and drags on the real template: pages of six and their snapping,
// item states and buttons by level, buying with coins and by video, equipping (the squad on
// the road redressed), the preview from pooled models, and a record whose model is missing.
#include "Config/ConfigLoadTool.h"
#include "Config/ConfigManger.h"
#include "Config/ConfigTypes.h"
#include "Config/ShopData.h"
#include "Level/LevelController.h"
#include "Platform/Resources/Layers.h"
#include "Platform/UI/RectTransformUtility.h"
#include "Platform/UI/Toggle.h"
#include "Player/SkinManager.h"
#include "ScreenFixture.h"
#include "Squad/RoleBornManager.h"
#include "Squad/RoleCom.h"
#include "Squad/RoleUnit.h"
#include "Squad/WeaponUnit.h"
#include "Support/LogCapture.h"
#include "UI/PageView_Horizontal.h"
#include "UI/ShopSkinCamera.h"
#include "UI/ShopUI.h"

namespace {
using Config::EShopTogType;
using Config::EShopType;

// Parent path of the shop's action buttons. The trailing slash lets a bare button name be
// appended, so the checks in Button() and the taps in the tests reach the same widget.
constexpr const char* kButtons = "Content/SkinGroup/Btn/";

// Helpers to fill the shop with known records, open it from the menu, tap an item by its record ID
// and read back what the shop and the squad show. UseTable has to come before OpenShop; the
// helpers built on shop() need the shop to have been opened.
class ShopScreenTest : public ScreenFixture {
protected:
    void TearDown() override {
        // The base goes first and destroys the app, so ResetTryOut runs with no engine behind it.
        // SkinManager is a singleton that outlives the test, and a trial left by a test that
        // stopped halfway must not dress the next one's squad.
        ScreenFixture::TearDown();
        SkinManager::Instance().ResetTryOut();
    }

    // Replaces the shop table before the shop is first opened (it reads the table then); the
    // other tables are read again from the game's assets.
    static void UseTable(const std::vector<Config::ShopData>& records) {
        // Clearing comes before adding: it empties the whole manager, which is why the other
        // tables have to be loaded again below.
        ConfigManger::Instance().Clear();
        auto table = std::make_unique<Config::ShopDataConfig>();
        for (const Config::ShopData& r : records)
            table->AddData(r);
        ConfigManger::Instance().AddConfig<Config::ShopData>(std::move(table));
        // The empty object is passed only for its type, from which the compiler deduces the list
        // of table types.
        LoadOtherTables(Config::ConfigDataTypes{});
        // The starters the game's own table gave at launch are not this table's.
        PlayerPrefs::DeleteKey("key_skin");
        // Runs last because it needs both the new table in place and the stored skin record gone;
        // otherwise the skins given at launch would still count as owned.
        SkinManager::Instance().InitData();
    }
    // Folds over the type list, calling one small lambda per table type in list order. ShopData is
    // skipped so the game's table does not take the place of the test's. A table that fails to
    // load is passed over silently and shows up only when something asks for it.
    template <class... T> static void LoadOtherTables(Config::ConfigTypeList<T...>) {
        (
            [] {
                if constexpr (!std::is_same_v<T, Config::ShopData>)
                    if (auto c = ConfigLoadTool::LoadConfig<T>())
                        ConfigManger::Instance().AddConfig<T>(std::move(c));
            }(),
            ...);
    }
    // Builds one record. "0" as gun or body means the record has no model of that kind. The
    // default number 4 is the soldier a squad starts with, so such a skin shows on the soldier
    // that Worn() reads. Every record shares one icon, which the preview test relies on.
    static Config::ShopData Record(uint32_t id, EShopTogType tab, EShopType kind, int price, int unlockLevel,
                                   std::string gun, std::string body, int number = 4) {
        Config::ShopData r;
        r.ID = id;
        r.ShopTogType = tab;
        r.ShopType = kind;
        r.Price = price;
        r.UnlockLevel = unlockLevel;
        r.Model_Gun = std::move(gun);
        r.Model_Player = std::move(body);
        r.Number = number;
        r.Icon = "Icon_Weapon_101";
        r.Des = "item " + std::to_string(id);
        return r;
    }

    // Needs the menu on screen, as the way in is its shop button. A failed ASSERT here ends only
    // this helper; the calling test runs on.
    void OpenShop() {
        Tap("MenuUI", "Right/Shop");
        Frames(2);
        ASSERT_TRUE(Showing("ShopUI"));
    }
    // Looks the panel up afresh at each call and dereferences it unchecked, so the shop must have
    // been opened before.
    ShopUI& shop() { return *dynamic_cast<ShopUI*>(UIManager::Instance().GetUIByName("ShopUI")); }
    // The visible item widget showing record `id`.
    SkinItem* Item(uint32_t id) {
        // Entries can be empty, switched off or without a record, so each is tested before its ID
        // is compared. Items on the other shown pages are active as well, so a match does not
        // prove the item is in view.
        for (const Ref<SkinItem>& ref : shop().skinList)
            if (SkinItem* i = ref.Get();
                i && i->gameObject()->activeInHierarchy() && i->shopData && i->shopData->ID == id)
                return i;
        return nullptr;
    }
    void Choose(uint32_t id) {
        SkinItem* item = Item(id);
        ASSERT_NE(item, nullptr) << "record " << id << " is on the current page";
        std::string path;
        // Tap wants a path from the panel's root, so this climbs the parents and puts each name in
        // front: "C", then "B/C", then "A/B/C". It stops at the root itself, whose name is not
        // part of the path.
        for (Transform* t = item->transform(); t && t->gameObject() != ScreenFlow::Widget("ShopUI", "");
             t = t->parent())
            path = t->gameObject()->name + (path.empty() ? "" : "/" + path);
        Tap("ShopUI", path);
    }
    // A finger dragged across the page view by `dx` screen pixels over 12 frames.
    void DragPages(float dx) {
        GameObject* view = Widget("ShopUI", "Content/SkinGroup/ScrollView");
        ASSERT_NE(view, nullptr);
        Vector2 from = ScreenFlow::ScreenPoint(view);
        // Touches are scripted for absolute frames and nothing moves until Frames() runs: down at
        // f, moves at f+1 to f+12, up at f+13. With dx = -600 each move adds -50 pixels. The
        // twelfth already reaches the full distance, so the release adds no travel.
        int f = app->frame();
        app->ScriptTouchDown(f, from);
        for (int i = 1; i <= 12; ++i)
            app->ScriptTouchMove(f + i, from + Vector2{dx * static_cast<float>(i) / 12.0f, 0});
        app->ScriptTouchUp(f + 13, from + Vector2{dx, 0});
        Frames(14 + 30); // the release, then the strip settles
    }
    // The page view's width on screen.
    float ViewWidthPixels() {
        // Takes the horizontal distance between two opposite corners, projected through the UI
        // camera. DragPages works in screen pixels, so lengths given as fractions of this width
        // hold at whatever scale the canvas is drawn.
        auto* rt = Widget("ShopUI", "Content/SkinGroup/ScrollView")->GetComponent<RectTransform>();
        std::array<Vector3, 4> c;
        rt->GetWorldCorners(c);
        UiCamera* cam = UIManager::Instance().UICamera();
        return RectTransformUtility::WorldToScreenPoint(cam, c[2]).x -
               RectTransformUtility::WorldToScreenPoint(cam, c[0]).x;
    }
    bool Button(const char* name) { return Active("ShopUI", std::string(kButtons) + name); }
    int PagesShown() {
        int n = 0;
        // Adds 1 for each page object that is switched on. The list can hold empty or switched-off
        // entries, so its size would not give the number of pages in use.
        for (const Ref<ShopGroupItem>& g : shop().allGroup)
            n += g && g->gameObject()->activeSelf();
        return n;
    }
    int DotsShown() {
        int n = 0;
        for (const Ref<Toggle>& d : shop().allPage)
            n += d && d->gameObject()->activeSelf();
        return n;
    }
    // The first soldier's body and gun model names.
    static std::pair<std::string, std::string> Worn() {
        LevelController* lc = LevelController::Instance();
        RoleBornManager* squad = lc ? lc->mRoleBornManager.Get() : nullptr;
        // With no level, squad or first soldier both names come back empty, so a comparison fails
        // with a readable message instead of crashing.
        if (!squad || squad->soldiers().empty() || !squad->soldiers()[0]) return {};
        RoleUnit* role = squad->soldiers()[0].Get();
        return {role->roleCom() ? role->roleCom()->gameObject()->name : "",
                role->weaponUnit() ? role->weaponUnit()->gameObject()->name : ""};
    }
};

// Thirteen records at six a page need three pages, the last with a single item. The six skins fill
// exactly one page, the edge at which a second page and the dots must not appear.
TEST_F(ShopScreenTest, ThirteenItemsMakePagesOfSixSixAndOneThatDragsSnapOneAtATime) {
    std::vector<Config::ShopData> table;
    for (uint32_t i = 0; i < 13; ++i)
        table.push_back(Record(101 + i, EShopTogType::Weapon, EShopType::Coin, 10, 0, "Gun_2", "0"));
    for (uint32_t i = 0; i < 6; ++i)
        table.push_back(Record(201 + i, EShopTogType::Skin, EShopType::Coin, 10, 0, "0", "Role_2"));
    UseTable(table);
    OpenShop();
    // Fatal on purpose: the loop below indexes the first three pages.
    ASSERT_EQ(shop().GroupNum, 3);
    EXPECT_EQ(PagesShown(), 3);
    EXPECT_EQ(DotsShown(), 3);
    const size_t perPage[] = {6, 6, 1};
    for (size_t p = 0; p < 3; ++p) {
        RectTransform* items = shop().allGroup[p]->RT_ItemParent.Get();
        size_t n = 0;
        for (int c = 0; c < items->transform()->childCount(); ++c)
            n += items->transform()->GetChild(c)->gameObject()->activeSelf();
        EXPECT_EQ(n, perPage[p]) << "page " << p;
    }
    EXPECT_FALSE(Active("ShopUI", "Content/SkinGroup/BtnLast"));
    EXPECT_TRUE(Active("ShopUI", "Content/SkinGroup/BtnNext"));

    PageView_Horizontal* pv = shop().PageView_Content.Get();
    const float pageWidth = ViewWidthPixels();
    struct Drag {
        float pages; // drag length in view widths (negative: toward later pages)
        int expected;
    };
    // The drags run in sequence, each from the page the one before left: 0, 0, 1, 2, 2, 2.
    // Reordering the rows changes the expected pages.
    const Drag drags[] = {
        {-0.3f, 0}, // short of half a page: snaps back
        {-0.7f, 1}, // past half: the next page
        {-2.5f, 2}, // a long drag still moves one page
        {-1.0f, 2}, // nothing after the last page
        {0.4f, 2},  // a small pull back returns
    };
    for (const Drag& d : drags) {
        DragPages(d.pages * pageWidth);
        EXPECT_EQ(shop().ContentIndex, d.expected) << "drag of " << d.pages << " pages";
        // The strip must have come to rest within the 30 frames DragPages allows, exactly at the
        // stored position of its page and not merely near enough to round to it.
        EXPECT_FALSE(pv->IsMoving());
        EXPECT_NEAR(pv->NormalizedPosition(), pv->posList[static_cast<size_t>(d.expected)], 1e-3f);
    }
    ASSERT_TRUE(shop().allPage[2]->isOn());
    EXPECT_FALSE(shop().allPage[0]->isOn());
    EXPECT_TRUE(Active("ShopUI", "Content/SkinGroup/BtnLast"));
    EXPECT_FALSE(Active("ShopUI", "Content/SkinGroup/BtnNext"));
    // Steps back one page, from 2 to 1; it does not jump to an end. The tab switch that follows
    // therefore starts from a page the skins do not have, and the index must return to 0.
    Tap("ShopUI", "Content/SkinGroup/BtnLast");
    EXPECT_EQ(shop().ContentIndex, 1);

    // Six skins: one page and no dots.
    Tap("ShopUI", "Content/Toggle/Skin");
    EXPECT_EQ(shop().GroupNum, 1);
    EXPECT_EQ(PagesShown(), 1);
    EXPECT_EQ(DotsShown(), 0);
    EXPECT_EQ(shop().ContentIndex, 0);
    EXPECT_FALSE(Active("ShopUI", "Content/SkinGroup/BtnNext"));

    // The tab is kept between openings.
    Tap("ShopUI", "Close");
    Seconds(0.5f);
    EXPECT_TRUE(Showing("MenuUI"));
    OpenShop();
    // Checks the remembered tab and the toggle on screen separately, since one could be restored
    // without the other.
    EXPECT_EQ(shop().curShopTogType, EShopTogType::Skin);
    EXPECT_TRUE(Widget("ShopUI", "Content/Toggle/Skin")->GetComponent<Toggle>()->isOn());
}

TEST_F(ShopScreenTest, LevelDecidesLockBadgeAndBuyButtons) {
    UseTable({Record(101, EShopTogType::Weapon, EShopType::Coin, 50, 5, "Gun_2", "0"),
              Record(102, EShopTogType::Weapon, EShopType::Free, 0, 5, "Gun_4_Dual", "0"),
              Record(103, EShopTogType::Weapon, EShopType::Other, 0, 0, "Gun_8_Uzi", "0")});
    struct Case {
        uint32_t id;
        int level;
        bool lockBadge, buy, coinVideo, buyVideo, description;
    };
    // With an unlock level of 5, level 5 is still locked and 6 is open. Record 103 has unlock
    // level 0 and so no badge, yet its kind offers no way to buy it.
    const Case cases[] = {
        {101, 5, true, false, false, false, true}, // the level must be passed, not reached
        {101, 6, false, true, true, false, false},
        {102, 4, true, false, false, false, true},
        {102, 6, false, false, false, true, false},
        {103, 9, false, false, false, false, true}, // won elsewhere: never sold, always described
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("record " + std::to_string(c.id) + " at level " + std::to_string(c.level));
        LevelManager::Instance().LevelID.SetValue(c.level);
        // The shop is closed and opened again for each case, so what is checked comes from an
        // opening at the new level. On the first pass it is not open yet.
        if (Showing("ShopUI")) Tap("ShopUI", "Close");
        Seconds(0.3f);
        OpenShop();
        Choose(c.id);
        EXPECT_EQ(Item(c.id)->ObjLock->activeSelf(), c.lockBadge);
        EXPECT_EQ(Button("BtnBuy"), c.buy);
        EXPECT_EQ(Button("BtnCoinAD"), c.coinVideo);
        EXPECT_EQ(Button("BtnBuyAD"), c.buyVideo);
        EXPECT_EQ(Active("ShopUI", "Content/SkinGroup/TextDes"), c.description);
        // None of these records is owned, so neither equip button may show. The frame follows
        // ownership and not level: 103 has no lock badge but still gets the locked frame.
        EXPECT_FALSE(Button("BtnEquip"));
        EXPECT_FALSE(Button("BtnUnload"));
        EXPECT_EQ(Item(c.id)->ImgBG->sprite(), "Image/frame_lock");
    }
}

TEST_F(ShopScreenTest, BuyingWithCoinsThenEquippingReplacesTheItemOfTheSameSoldier) {
    // Both skins keep the default number 4, so they compete for the same soldier.
    UseTable({Record(201, EShopTogType::Skin, EShopType::Coin, 300, 0, "0", "Role_4_Camo"),
              Record(202, EShopTogType::Skin, EShopType::Coin, 100, 0, "0", "Role_16_Police"),
              Record(101, EShopTogType::Weapon, EShopType::Coin, 0, 0, "Gun_4_Dual", "0")});
    LevelManager::Instance().LevelID.SetValue(2);
    PlayerData& pd = PlayerData::Instance();
    // One coin short of the price of 300, the closest amount that must still be refused.
    pd.Gold.SetValue(299);
    OpenShop();
    Tap("ShopUI", "Content/Toggle/Skin");
    Choose(201);
    LogCapture log;
    Tap("ShopUI", std::string(kButtons) + "BtnBuy");
    Frames(2);
    EXPECT_EQ(pd.Gold.GetValue(), 299) << "too few coins: nothing spent";
    EXPECT_FALSE(SkinManager::Instance().IsUnlock(201));
    EXPECT_TRUE(Showing("HintUI"));

    pd.Gold.SetValue(1000);
    Seconds(0.6f); // the button's cool-down
    Tap("ShopUI", std::string(kButtons) + "BtnBuy");
    EXPECT_EQ(pd.Gold.GetValue(), 700);
    EXPECT_TRUE(SkinManager::Instance().IsUnlock(201));
    EXPECT_FALSE(SkinManager::Instance().IsEquip(201)) << "buying does not equip";
    EXPECT_TRUE(Button("BtnEquip"));
    EXPECT_FALSE(Button("BtnBuy"));
    EXPECT_EQ(Item(201)->ImgBG->sprite(), "Image/frame_unlock");

    Tap("ShopUI", std::string(kButtons) + "BtnEquip");
    Frames(2);
    EXPECT_TRUE(SkinManager::Instance().IsEquip(201));
    EXPECT_TRUE(Button("BtnUnload"));
    EXPECT_EQ(Item(201)->ImgBG->sprite(), "Image/frame_equip");
    EXPECT_EQ(Worn().first, "Role_4_Camo") << "the squad on the road is redressed at once";

    // A second skin for the same soldier replaces the first.
    Choose(202);
    Seconds(0.6f);
    Tap("ShopUI", std::string(kButtons) + "BtnBuy");
    Seconds(0.6f);
    Tap("ShopUI", std::string(kButtons) + "BtnEquip");
    EXPECT_TRUE(SkinManager::Instance().IsEquip(202));
    EXPECT_FALSE(SkinManager::Instance().IsEquip(201));
    // The replaced skin goes back to the owned frame: it is no longer worn but stays bought.
    EXPECT_EQ(Item(201)->ImgBG->sprite(), "Image/frame_unlock");
    Seconds(0.6f);
    Tap("ShopUI", std::string(kButtons) + "BtnUnload");
    EXPECT_FALSE(SkinManager::Instance().IsEquip(202));
    EXPECT_TRUE(Button("BtnEquip"));
    EXPECT_TRUE(log.UnexpectedErrors().empty()) << log.UnexpectedErrors();
}

TEST_F(ShopScreenTest, AFailedVideoChangesNothingAndAWatchedOneUnlocksOnce) {
    UseTable({Record(301, EShopTogType::Weapon, EShopType::Free, 0, 0, "Gun_8_Uzi", "0"),
              Record(302, EShopTogType::Weapon, EShopType::Coin, 10, 0, "Gun_2", "0")});
    LevelManager::Instance().LevelID.SetValue(3);
    OpenShop();
    Choose(301);
    ASSERT_TRUE(Button("BtnBuyAD"));
    Tap("ShopUI", std::string(kButtons) + "BtnBuyAD");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    Frames(4);
    EXPECT_FALSE(SkinManager::Instance().IsUnlock(301));
    EXPECT_TRUE(Button("BtnBuyAD"));

    Seconds(0.6f);
    Tap("ShopUI", std::string(kButtons) + "BtnBuyAD");
    WatchVideo();
    WatchVideo(); // a repeated answer pays nothing more
    EXPECT_TRUE(SkinManager::Instance().IsUnlock(301));
    // Compares the whole list, not just the flag: a second reward would show as a repeated 301,
    // and skins left over from launch would show too.
    EXPECT_EQ(SkinManager::Instance().skinPackJD().WeaponUnlcok, std::vector<uint32_t>{301});
    EXPECT_TRUE(Button("BtnEquip"));

    // Free coins: 500 for a watched video, none for a failed one.
    Choose(302);
    PlayerData& pd = PlayerData::Instance();
    // Measured here so the checks cover only the coin video: unchanged after the failure, then
    // exactly 500 more after one watched.
    const int before = pd.Gold.GetValue();
    Tap("ShopUI", std::string(kButtons) + "BtnCoinAD");
    ScriptedHost::SendCallback("ShowAwardVideoFailedCallBack");
    Frames(4);
    EXPECT_EQ(pd.Gold.GetValue(), before);
    Seconds(0.6f);
    Tap("ShopUI", std::string(kButtons) + "BtnCoinAD");
    WatchVideo();
    EXPECT_EQ(pd.Gold.GetValue(), before + 500);
}

TEST_F(ShopScreenTest, PreviewShowsPooledModelsAndARecordWithoutAModelStaysListed) {
    UseTable({Record(401, EShopTogType::Special, EShopType::Coin, 10, 0, "Gun_8_Candy", "Role_8_Santa"),
              Record(402, EShopTogType::Special, EShopType::Coin, 10, 0, "Gun_2", "NoSuchModel"),
              Record(403, EShopTogType::Special, EShopType::Coin, 10, 0, "Gun_2", "0")});
    OpenShop();
    LogCapture log;
    // Announces the one error this test provokes, so the check for unexpected errors at the end
    // still catches any other.
    log.ExpectError("NoSuchModel");
    Tap("ShopUI", "Content/Toggle/Special");
    ShopSkinCamera* stage = shop().shopSkinCamera.Get();
    ASSERT_NE(stage, nullptr);
    // No item has been chosen yet: switching to the tab already previews its first record, 401.
    GameObject* santa = stage->shownModel();
    ASSERT_NE(santa, nullptr) << "the body is shown when the record names one";
    EXPECT_EQ(santa->name, "Role_8_Santa");
    EXPECT_EQ(santa->layer, Layers::NameToLayer("UI"));
    EXPECT_EQ(
        santa->transform()->parent(),
        Widget("ShopUI", "Content/Preview/PreviewIcon/CameraShop/ShopSkinModel/PeopleParent")->transform());

    // The gun of 402 exists, but the body it names does not. The preview does not fall back to the
    // gun; the stage stays empty and the default picture shows.
    Choose(402);
    EXPECT_EQ(stage->shownModel(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, {"402", "NoSuchModel"})) << log.Dump();
    ASSERT_NE(Item(402), nullptr);
    EXPECT_EQ(Item(402)->ImgIcon->sprite(), "Image/Icon_Weapon_101") << "listed with its icon";
    EXPECT_TRUE(Active("ShopUI", "Content/Preview/PreviewIcon/Default"));

    // A body of "0" is no missing model but none at all, so here the gun is shown and no error is
    // logged.
    Choose(403);
    ASSERT_NE(stage->shownModel(), nullptr) << "the rest of the shop works";
    EXPECT_EQ(stage->shownModel()->name, "Gun_2");
    EXPECT_FALSE(Active("ShopUI", "Content/Preview/PreviewIcon/Default"));
    Choose(401);
    // Compares pointers, not names: a second copy of the same model would fail.
    EXPECT_EQ(stage->shownModel(), santa) << "the same pooled model comes back";
    PlayerData::Instance().Gold.SetValue(100);
    Seconds(0.6f);
    Tap("ShopUI", std::string(kButtons) + "BtnBuy");
    EXPECT_TRUE(SkinManager::Instance().IsUnlock(401));
    EXPECT_TRUE(log.UnexpectedErrors().empty()) << log.UnexpectedErrors();
}

// Uses the game's own shop table and the squad already waiting behind the menu, so UseTable is not
// called.
TEST_F(ShopScreenTest, ATrialDressesTheWaitingSquadAndTheResultsScreenEndsIt) {
    // 203 is the shop table's camouflage skin for soldiers of 4, the number a squad starts with.
    ASSERT_EQ(Worn().first, "Role_4");
    SkinManager::Instance().SetTryOut(203);
    EXPECT_EQ(Worn().first, "Role_4_Camo") << "the squad on the road wears the trial at once";
    // A trial only dresses the squad; it must not leave the skin owned.
    EXPECT_FALSE(SkinManager::Instance().IsUnlock(203));

    UIManager::Instance().ShowGameUI("GameOverUI", {true, 1});
    // 0 stands for no trial. Showing the results screen is enough to end it, before any button is
    // tapped.
    EXPECT_EQ(SkinManager::Instance().tryoutSkinID, 0u);
    UIManager::Instance().CloseGameUI("GameOverUI");
    LevelManager::Instance().ReStartGame();
    // Worn() looks the squad up through the current level, so it may be asked only once the
    // restarted level has loaded.
    WaitLoaded();
    EXPECT_EQ(Worn().first, "Role_4") << "the next run's squad wears what is equipped";
}

} // namespace
