// The shop tab an item belongs to.
#pragma once

#include "Config/ConfigFields.h"

namespace Config {
enum class EShopTogType : int { Weapon = 0, Skin = 1, Special = 2 };
} // namespace Config

template <> struct Config::Internal::ConfigEnumName<Config::EShopTogType> {
    static constexpr std::string_view value = "Config.EShopTogType";
};
