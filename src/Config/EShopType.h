// How a shop item is obtained: by watching an ad, for coins, or only won elsewhere.
#pragma once

#include "Config/ConfigFields.h"

namespace Config {
enum class EShopType : int { Free = 0, Coin = 1, Other = 2 };
} // namespace Config

template <> struct Config::Internal::ConfigEnumName<Config::EShopType> {
    static constexpr std::string_view value = "Config.EShopType";
};
