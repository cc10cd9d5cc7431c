// Ownership and equipment of shop items (weapons, skins, special outfits), kept as one JSON
// record in the store under "key_skin"; every change is announced with "CHANGE_SKIN".
#pragma once

#include "Config/EShopTogType.h"
#include "Config/EShopType.h"
#include "Player/PrefsString.h"
#include "Player/SkinPackJD.h"
#include "Shell/Singleton.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Config {
class ShopData;
}

// What a soldier of one number wears.
struct Skin {
    std::string Model_Weapon;
    std::string Model_Player;
};

class SkinManager : public Singleton<SkinManager> {
public:
    std::vector<uint32_t> CanBuySkinList; // coin skins not owned at start-up (no reader)
    uint32_t tryoutSkinID = 0;            // a skin being tried; 0 = none
    std::unique_ptr<PrefsString> SkinPack;

    void Initialize() override;
    // Reads the stored record afresh, gives the starter items and lists the coin skins not owned;
    // Initialize calls it.
    void InitData();

    // Owned / in its slot; false for an id the shop table does not have.
    [[nodiscard]] bool IsUnlock(uint32_t id);
    // Adds the item to the owned ones, stores and announces it.
    void SetUnlock(uint32_t id);
    // Puts an owned item in its category's slot for its soldier number; one not owned is
    // logged and changes nothing, but is stored and announced all the same.
    void SetEquip(uint32_t id);
    // Empties the slot of the item's category and soldier number, whatever it holds; stored
    // and announced. These three do nothing for an id the shop table does not have.
    void SetUnload(uint32_t id);
    [[nodiscard]] bool IsEquip(uint32_t id);
    // What a soldier of number `num` wears: the item on trial for that number, else an equipped
    // special outfit as it is, else the equipped weapon and skin, each gap filled from
    // DefaultModelData (left empty when it has no row for `num`).
    [[nodiscard]] Skin GetSkinData(int num);
    // The items of that tab and obtain kind not owned, in table order; the sign-in skin only
    // with includeSign.
    [[nodiscard]] std::vector<const Config::ShopData*>
    GetLockData(Config::EShopTogType togtype, Config::EShopType shoptype, bool includeSign);
    // The not-owned "Other" items without the sign-in skin: skins, then weapons, then specials.
    // `shoptype` and `includeSign` are not consulted.
    void GetLockData(std::vector<int>& skins, Config::EShopType shoptype, bool includeSign);

    // The record, read from the store on first use (damaged text gives a fresh one, logged).
    [[nodiscard]] SkinPackJD& skinPackJD();
    // Writes the record to the store.
    void SaveSkinPackJD();
    // Ends a trial; the squad made for the next run wears what is equipped again.
    void ResetTryOut() { tryoutSkinID = 0; }
    // The squad wears item `id` (its category's slot for its soldier kind) until ResetTryOut,
    // owned or not; announced, and the squad on the road is redressed at once.
    void SetTryOut(uint32_t id);
    // Redresses the squad on the road (bodies and guns); set by the level folder, which owns it.
    std::function<void()> redressSquad;

private:
    [[nodiscard]] std::vector<uint32_t>* OwnedList(Config::EShopTogType type);
    [[nodiscard]] std::map<int32_t, uint32_t>* EquipMap(Config::EShopTogType type);
    void Announce(uint32_t id);
    // The free default weapon and skin: owned, and worn where their slot is empty.
    void GiveStarterItems();

    std::unique_ptr<SkinPackJD> _skinPackJD;
};
