// Shop items (weapons, skins, special outfits) and the shop's queries by tab, obtain kind
// and unlock level. The record class and its container, as "Config/ShopData" holds them.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"
#include "Config/ConfigFields.h"
#include "Config/EShopTogType.h"
#include "Config/EShopType.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Config {

class ShopDataConfig;

class ShopData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.ShopData";
    using Container = ShopDataConfig;

    uint32_t ID = 0;
    EShopType ShopType = EShopType::Free; // how it is obtained
    int32_t Price = 0;                    // coins
    EShopTogType ShopTogType = EShopTogType::Weapon;
    std::string Icon;         // picture under "Image/"
    std::string Model_Gun;    // gun template under "Prefabs/Gun/"; empty or "0" for none
    std::string Model_Player; // body template under "Prefabs/Role/"; empty or "0" for none
    std::string Des;
    int32_t UnlockLevel = 0; // the level from which it can be bought
    int32_t Number = 0;      // the soldier number (equipment slot) it dresses

    [[nodiscard]] uint32_t Key() const override { return ID; }
    [[nodiscard]] static std::span<const Internal::ConfigField<ShopData>> Fields();
};

class ShopDataConfig : public Internal::ConfigBase<ShopData> {
public:
    // The items of that obtain kind and tab, in table order (a new list).
    [[nodiscard]] std::vector<const ShopData*> GetListByType(EShopType shoptype,
                                                             EShopTogType shoptogtype) const;
    // The items of that tab, in table order (a new list).
    [[nodiscard]] std::vector<const ShopData*> GetListByType(EShopTogType shoptogtype) const;
    // Of all items unlocking at `curlv` or later, the one unlocking first (the first of equals);
    // nullptr when none does.
    [[nodiscard]] const ShopData* GeNextUnlockWeapon(int32_t curlv) const;
};

} // namespace Config
