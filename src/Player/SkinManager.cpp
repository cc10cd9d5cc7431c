/*
 * Keeps the record of which shop items the player owns and wears, stored as JSON text, and works
 * out from it the models a soldier shows. The record is loaded on first use and cached; unlocking,
 * equipping and unloading edit the cached copy, write it back and then send CHANGE_SKIN. An item's
 * shop configuration decides where it is kept: ShopTogType picks the owned list and the equip map,
 * and Number is the slot in that map. The configuration must therefore be available when
 * Initialize() runs, or no starter items are given and CanBuySkinList stays empty. An item on
 * trial is held in tryoutSkinID alone and never enters the record.
 */
#include "Player/SkinManager.h"

#include "Balance/Const.h"
#include "Config/ConfigManger.h"
#include "Config/ConfigParse.h"
#include "Config/DefaultModelData.h"
#include "Config/ShopData.h"
#include "Platform/Core/Log.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"

#include <algorithm>

namespace {
constexpr const char* kKey = "key_skin";

const Config::ShopData* Record(uint32_t id) {
    return ConfigManger::Instance().GetData<Config::ShopData>(id);
}

bool Contains(const std::vector<uint32_t>& list, uint32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}
} // namespace

void SkinManager::Initialize() {
    Singleton<SkinManager>::Initialize();
    InitData();
}

void SkinManager::InitData() {
    SkinPack = std::make_unique<PrefsString>(kKey, SkinPackJD{}.ToJson());
    _skinPackJD.reset(); // read the stored record afresh
    (void)skinPackJD();
    // Must run before the list below is built: IsUnlock() then counts the starter items as owned
    // and keeps them out of CanBuySkinList.
    GiveStarterItems();
    CanBuySkinList.clear();
    if (auto* list = ConfigManger::Instance().GetDataList<Config::ShopData>())
        for (const Config::ShopData* r : *list)
            if (r->ShopType == Config::EShopType::Coin && r->ShopTogType == Config::EShopTogType::Skin &&
                r->ID != Const::SKINID_SIGN && !IsUnlock(r->ID))
                CanBuySkinList.push_back(r->ID);
}

void SkinManager::GiveStarterItems() {
    // The default weapon and skin are what a new soldier wears anyway; the shop should show them
    // as owned and worn, not as free items still to buy. Given once: taken off, they stay off.
    bool changed = false;
    for (uint32_t id : {Const::WEAPON_DEFAULT, Const::SKINID_DEFAULT}) {
        const Config::ShopData* r = Record(id);
        // Ownership doubles as the "already given" mark: on later runs IsUnlock() is true and the
        // item is skipped, so one taken off is not put back on. An item that is not free in the
        // coin shop is not given either.
        if (!r || r->ShopType != Config::EShopType::Coin || r->Price != 0 || IsUnlock(id)) continue;
        std::vector<uint32_t>* owned = OwnedList(r->ShopTogType);
        std::map<int32_t, uint32_t>* equip = EquipMap(r->ShopTogType);
        if (!owned || !equip) continue;
        owned->push_back(id);
        // Worn only when the slot is missing or 0, so an item the player already wears there is
        // not replaced.
        if (auto slot = equip->find(r->Number); slot == equip->end() || slot->second == 0)
            (*equip)[r->Number] = id;
        changed = true;
    }
    if (changed) SaveSkinPackJD();
}

// The reference points into the cached record, which InitData() destroys and reloads, so it must
// not be held across that call.
SkinPackJD& SkinManager::skinPackJD() {
    if (!_skinPackJD) {
        // Covers a caller that arrives before InitData() has made the wrapper.
        if (!SkinPack) SkinPack = std::make_unique<PrefsString>(kKey, SkinPackJD{}.ToJson());
        // A damaged record gives a fresh one; the damaged text goes to the log.
        _skinPackJD = std::make_unique<SkinPackJD>(SkinPackJD::Load(SkinPack->GetValue(), kKey));
    }
    return *_skinPackJD;
}

void SkinManager::SaveSkinPackJD() {
    // SkinPack must exist by now. The callers here ensure it by going through OwnedList() or
    // EquipMap() first, since both call skinPackJD().
    SkinPack->SetValue(skinPackJD().ToJson());
}

// Returns a pointer into the cached record, so a change made through it reaches the store only
// with SaveSkinPackJD(). A type outside the three categories gives null, which callers must test
// for.
std::vector<uint32_t>* SkinManager::OwnedList(Config::EShopTogType type) {
    SkinPackJD& p = skinPackJD();
    switch (type) {
    case Config::EShopTogType::Weapon:
        return &p.WeaponUnlcok;
    case Config::EShopTogType::Skin:
        return &p.SkinUnlcok;
    case Config::EShopTogType::Special:
        return &p.SpecialUnlock;
    }
    return nullptr;
}

std::map<int32_t, uint32_t>* SkinManager::EquipMap(Config::EShopTogType type) {
    SkinPackJD& p = skinPackJD();
    switch (type) {
    case Config::EShopTogType::Weapon:
        return &p.WeaponEquip;
    case Config::EShopTogType::Skin:
        return &p.SkinEquip;
    case Config::EShopTogType::Special:
        return &p.SpecialEquip;
    }
    return nullptr;
}

void SkinManager::Announce(uint32_t id) {
    // Sent once the new state is in place, so a listener that queries this class on receipt sees
    // the change.
    MessageCenter::SendMessage(MessageID::CHANGE_SKIN, id);
}

bool SkinManager::IsUnlock(uint32_t id) {
    const Config::ShopData* r = Record(id);
    // An id with no shop record counts as locked.
    if (!r) return false;
    auto* owned = OwnedList(r->ShopTogType);
    return owned && Contains(*owned, id);
}

void SkinManager::SetUnlock(uint32_t id) {
    const Config::ShopData* r = Record(id);
    if (!r) return;
    // An owned id is not added twice, but the save and the message still follow.
    if (auto* owned = OwnedList(r->ShopTogType); owned && !Contains(*owned, id)) owned->push_back(id);
    SaveSkinPackJD();
    Announce(id);
}

void SkinManager::SetEquip(uint32_t id) {
    const Config::ShopData* r = Record(id);
    if (!r) return;
    if (IsUnlock(id)) {
        // One item per category and slot: the new id overwrites the one worn there, and the other
        // two categories keep theirs.
        if (auto* equip = EquipMap(r->ShopTogType)) (*equip)[r->Number] = id;
    } else {
        Log::Error("还未拥有 id = " + std::to_string(id));
    }
    SaveSkinPackJD();
    Announce(id);
}

void SkinManager::SetUnload(uint32_t id) {
    const Config::ShopData* r = Record(id);
    if (!r) return;
    // The slot is set to 0 instead of erased; GetSkinData() and GiveStarterItems() both read 0 as
    // empty.
    if (auto* equip = EquipMap(r->ShopTogType)) (*equip)[r->Number] = 0;
    SaveSkinPackJD();
    Announce(id);
}

bool SkinManager::IsEquip(uint32_t id) {
    const Config::ShopData* r = Record(id);
    if (!r) return false;
    auto* equip = EquipMap(r->ShopTogType);
    if (!equip) return false;
    // Uses find() because operator[] would add an empty slot to the record during a mere query.
    auto it = equip->find(r->Number);
    return it != equip->end() && it->second == id;
}

Skin SkinManager::GetSkinData(int num) {
    SkinPackJD& p = skinPackJD();
    // Gives null for a missing slot, for 0 and for an id with no shop record, so each of these
    // falls through to the next choice.
    auto equipped = [num](const std::map<int32_t, uint32_t>& m) -> const Config::ShopData* {
        auto it = m.find(num);
        return it != m.end() && it->second != 0 ? Record(it->second) : nullptr;
    };
    // An item on trial takes its category's place for its soldier kind; a tried weapon or skin
    // also sets aside an equipped special outfit, which would otherwise hide it.
    const Config::ShopData* tried = tryoutSkinID != 0 ? Record(tryoutSkinID) : nullptr;
    // A trial for another soldier kind leaves this one in its saved outfit.
    if (tried && tried->Number != num) tried = nullptr;
    Skin skin;
    // While a trial applies, the saved special outfit is not consulted at all: trying a weapon
    // gives null here, and the weapon and skin are then chosen separately below.
    const Config::ShopData* special =
        tried ? (tried->ShopTogType == Config::EShopTogType::Special ? tried : nullptr)
              : equipped(p.SpecialEquip);
    if (special) {
        skin.Model_Weapon = special->Model_Gun; // a special outfit is taken as it is
        skin.Model_Player = special->Model_Player;
        return skin;
    }
    // A trial replaces only its own category: with a weapon on trial, the skin still comes from
    // SkinEquip.
    const Config::ShopData* w =
        tried && tried->ShopTogType == Config::EShopTogType::Weapon ? tried : equipped(p.WeaponEquip);
    const Config::ShopData* s =
        tried && tried->ShopTogType == Config::EShopTogType::Skin ? tried : equipped(p.SkinEquip);
    if (w) skin.Model_Weapon = w->Model_Gun;
    if (s) skin.Model_Player = s->Model_Player;
    // Each model falls back on its own, so a soldier with only a weapon equipped gets the default
    // body. Special outfits have returned above and get no fallback.
    if (const auto* def =
            ConfigManger::Instance().GetData<Config::DefaultModelData>(static_cast<uint32_t>(num))) {
        if (ConfigParse::StringIsNull(skin.Model_Weapon)) skin.Model_Weapon = def->Model_Gun;
        if (ConfigParse::StringIsNull(skin.Model_Player)) skin.Model_Player = def->Model_Player;
    }
    return skin;
}

std::vector<const Config::ShopData*> SkinManager::GetLockData(Config::EShopTogType togtype,
                                                              Config::EShopType shoptype, bool includeSign) {
    std::vector<const Config::ShopData*> result;
    auto* list = ConfigManger::Instance().GetDataList<Config::ShopData>();
    // The OwnedList() test rejects an unknown category, for which IsUnlock() would report every
    // item as locked.
    if (!list || !OwnedList(togtype)) return result;
    for (const Config::ShopData* r : *list) {
        if (r->ShopTogType != togtype || r->ShopType != shoptype || IsUnlock(r->ID)) continue;
        if (!includeSign && r->ID == Const::SKINID_SIGN) continue;
        // The result holds the configuration's own record pointers, not copies.
        result.push_back(r);
    }
    return result;
}

// Collects the locked items of shop type Other whatever the two unnamed arguments are. The outer
// loop runs over categories, so the ids come out grouped as skins, weapons, then specials.
void SkinManager::GetLockData(std::vector<int>& skins, Config::EShopType, bool) {
    skins.clear();
    auto* list = ConfigManger::Instance().GetDataList<Config::ShopData>();
    if (!list) return;
    for (Config::EShopTogType type :
         {Config::EShopTogType::Skin, Config::EShopTogType::Weapon, Config::EShopTogType::Special})
        for (const Config::ShopData* r : *list)
            if (r->ShopTogType == type && r->ShopType == Config::EShopType::Other &&
                r->ID != Const::SKINID_SIGN && !IsUnlock(r->ID))
                skins.push_back(static_cast<int>(r->ID));
}

void SkinManager::SetTryOut(uint32_t id) {
    // Set before the message and the callback, since either may lead to GetSkinData(), which reads
    // it. An id of 0 ends the trial.
    tryoutSkinID = id;
    Announce(id);
    if (redressSquad) redressSquad();
}
