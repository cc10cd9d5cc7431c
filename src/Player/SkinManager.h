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
    void InitData();

    [[nodiscard]] bool IsUnlock(uint32_t id);
    void SetUnlock(uint32_t id);
    void SetEquip(uint32_t id);
    void SetUnload(uint32_t id);
    [[nodiscard]] bool IsEquip(uint32_t id);
    [[nodiscard]] Skin GetSkinData(int num);
    [[nodiscard]] std::vector<const Config::ShopData*>
    GetLockData(Config::EShopTogType togtype, Config::EShopType shoptype, bool includeSign);
    // The not-owned "Other" items without the sign-in skin: skins, then weapons, then specials.
    void GetLockData(std::vector<int>& skins, Config::EShopType shoptype, bool includeSign);

    [[nodiscard]] SkinPackJD& skinPackJD();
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

    std::unique_ptr<SkinPackJD> _skinPackJD;
};
