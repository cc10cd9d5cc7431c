// Coin price of the next upgrade by current upgrade level.
#pragma once

#include <cstdint>
#include <vector>

class UpgradeCoinConfig {
public:
    static constexpr bool kRecordType = true;

    std::vector<int32_t> UpgradCoins;

    // The price at index curLv - 1, clamped into the list; 0 (logged) for an empty list.
    [[nodiscard]] int GetUpgradeCost(int curLv) const;
};
