/*
 * Describes the reward table and draws one reward id by weight.
 */
#include "Config/StartRewardData.h"

#include "Platform/Core/Random.h"
#include "Shell/MDebug.h"

#include <utility>

namespace Config {

std::span<const Internal::ConfigField<StartRewardData>> StartRewardData::Fields() {
    static constexpr Internal::ConfigField<StartRewardData> fields[] = {
        Internal::Field<&StartRewardData::ID>("ID"),
        Internal::Field<&StartRewardData::Rate>("Rate"),
    };
    return fields;
}

uint32_t StartRewardDataConfig::GetRandom() const {
    // A copy, because the swaps below would otherwise reorder the table's cached list.
    std::vector<const StartRewardData*> list = GetDataList();
    if (list.empty()) {
        MDebug::LogError("[Config] StartRewardData is empty: no start reward to draw");
        return 0;
    }
    int total = 0;
    for (auto* d : list)
        total += d->Rate;
    // A weighted ordering without replacement; only its first place is used.
    for (size_t i = 0; i < list.size(); ++i) {
        // Walks the weights until the draw falls inside one. With Rates 1 and 3 the total is 4; a
        // draw of 2 passes the first record, leaving 1, which is below 3, so the second record
        // moves to the front.
        int a = Random::Range(0, total);
        for (size_t j = i; j < list.size(); ++j) {
            if (a < list[j]->Rate) {
                std::swap(list[i], list[j]);
                break;
            }
            a -= list[j]->Rate;
        }
        total -= list[i]->Rate;
    }
    return list[0]->ID;
}

} // namespace Config
