/*
 * Ties the roulette's field names to C++ members so that templates can set them. One call
 * registers the award names, the prize record and both components.
 */
#include "Balance/RouletteConfig.h"

#include "Platform/Resources/TypeRegistry.h"

void RegisterRouletteTypes() {
    EnumNames<EAwardType>::Set({{"Coin", EAwardType::Coin}, {"Skin", EAwardType::Skin}});
    TypeRegistry::Record<RouletteItemInfo>("RouletteItemInfo", [](TypeBuilder<RouletteItemInfo>& t) {
        t.Field("Weight", &RouletteItemInfo::Weight)
            .Field("Type", &RouletteItemInfo::Type)
            .Field("Num", &RouletteItemInfo::Num);
    });
    // RouletteItems holds the record registered just above, and that record's Type uses the award
    // names, so registration runs from the inside out.
    TypeRegistry::Component<RouletteConfig>("RouletteConfig", [](TypeBuilder<RouletteConfig>& t) {
        t.Field("DeleteAfterSpin", &RouletteConfig::DeleteAfterSpin)
            .Field("AwardSkinCount", &RouletteConfig::AwardSkinCount)
            .Field("RouletteItems", &RouletteConfig::RouletteItems)
            .Field("Color", &RouletteConfig::Color);
    });
    TypeRegistry::Component<RouletteColorConfig>(
        "RouletteColorConfig",
        [](TypeBuilder<RouletteColorConfig>& t) { t.Field("Color", &RouletteColorConfig::Color); });
}
