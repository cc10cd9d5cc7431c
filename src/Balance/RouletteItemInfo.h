// One roulette prize: its weight (the heaviest is won first), what it pays and how much (coins,
// or the shop id of an item).
#pragma once

#include "Balance/EAwardType.h"

struct RouletteItemInfo {
    static constexpr bool kRecordType = true;

    int Weight = 0;
    EAwardType Type = EAwardType::Coin;
    int Num = 0;

    bool operator==(const RouletteItemInfo&) const = default;
};
