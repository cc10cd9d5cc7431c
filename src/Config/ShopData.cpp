/*
 * Describes the shop table's fields and answers its queries. Each query walks the cached record
 * list from start to end, so results follow table order. The pointers returned refer to records
 * the table owns and are valid only as long as it is.
 */
#include "Config/ShopData.h"

namespace Config {

std::span<const Internal::ConfigField<ShopData>> ShopData::Fields() {
    static constexpr Internal::ConfigField<ShopData> fields[] = {
        Internal::Field<&ShopData::ID>("ID"),
        Internal::Field<&ShopData::ShopType>("ShopType"),
        Internal::Field<&ShopData::Price>("Price"),
        Internal::Field<&ShopData::ShopTogType>("ShopTogType"),
        Internal::Field<&ShopData::Icon>("Icon"),
        Internal::Field<&ShopData::Model_Gun>("Model_Gun"),
        Internal::Field<&ShopData::Model_Player>("Model_Player"),
        Internal::Field<&ShopData::Des>("Des"),
        Internal::Field<&ShopData::UnlockLevel>("UnlockLevel"),
        Internal::Field<&ShopData::Number>("Number"),
    };
    return fields;
}

std::vector<const ShopData*> ShopDataConfig::GetListByType(EShopType shoptype,
                                                           EShopTogType shoptogtype) const {
    std::vector<const ShopData*> out;
    for (const ShopData* d : GetDataList())
        if (d->ShopType == shoptype && d->ShopTogType == shoptogtype) out.push_back(d);
    return out;
}

std::vector<const ShopData*> ShopDataConfig::GetListByType(EShopTogType shoptogtype) const {
    std::vector<const ShopData*> out;
    for (const ShopData* d : GetDataList())
        if (d->ShopTogType == shoptogtype) out.push_back(d);
    return out;
}

// An item unlocking exactly at `curlv` counts, and the tab is not checked, so skins compete with
// weapons. With `curlv` 3 and unlock levels 2, 5, 4, 4 the 5 is taken first, then the first 4
// replaces it; the strict comparison keeps the second 4 from doing so.
const ShopData* ShopDataConfig::GeNextUnlockWeapon(int32_t curlv) const {
    const ShopData* best = nullptr;
    for (const ShopData* d : GetDataList())
        if (d->UnlockLevel >= curlv && (!best || d->UnlockLevel < best->UnlockLevel)) best = d;
    return best;
}

} // namespace Config
