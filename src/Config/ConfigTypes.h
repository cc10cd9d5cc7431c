// The record classes marked as tables, in their declaration order: the order ConfigManger
// loads them in. A new table is a new record header plus one entry here.
#pragma once

#include "Config/ConstStringData.h"
#include "Config/DefaultModelData.h"
#include "Config/PeopleData.h"
#include "Config/ShopData.h"
#include "Config/SkillData.h"
#include "Config/StartRewardData.h"
#include "Config/TestConfigData.h"

#include <type_traits>

namespace Config {

template <class... T> struct ConfigTypeList {
    static_assert((std::is_base_of_v<Internal::ConfigDataAttribute, T> && ...),
                  "tables carry the ConfigData marker");
    static_assert((std::is_base_of_v<Internal::ConfigDataBase, T> && ...),
                  "tables hold ConfigDataBase records");
};

using ConfigDataTypes = ConfigTypeList<ConstStringData, TestConfigData, DefaultModelData, PeopleData,
                                       ShopData, SkillData, StartRewardData>;

} // namespace Config
