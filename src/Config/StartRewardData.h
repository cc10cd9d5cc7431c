// The possible start-of-run rewards (the ID is the multiplier of the squad's numbers) with
// their draw weights. The record class and its container, as "Config/StartRewardData" holds them.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"
#include "Config/ConfigFields.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Config {

class StartRewardDataConfig;

class StartRewardData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.StartRewardData";
    using Container = StartRewardDataConfig;

    uint32_t ID = 0;
    int32_t Rate = 0; // draw weight

    [[nodiscard]] uint32_t Key() const override { return ID; }
    [[nodiscard]] static std::span<const Internal::ConfigField<StartRewardData>> Fields();
};

class StartRewardDataConfig : public Internal::ConfigBase<StartRewardData> {
public:
    // The id of one record drawn with probability Rate / sum of Rates, using the engine's
    // shared generator (one draw per record). With every weight 0, the first record; with
    // no record at all, 0 and a logged error.
    [[nodiscard]] uint32_t GetRandom() const;
};

} // namespace Config
