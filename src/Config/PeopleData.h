// A price per id; loaded, read by nothing.
// The record class and its container (PeopleDataConfig), as the asset "Config/PeopleData" holds them.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"
#include "Config/ConfigFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Config {

class PeopleDataConfig;

class PeopleData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.PeopleData";
    using Container = PeopleDataConfig;

    uint32_t ID = 0;
    int32_t Price = 0;
    [[nodiscard]] uint32_t Key() const override { return ID; }

    // The persisted fields in their stream order.
    [[nodiscard]] static std::span<const Internal::ConfigField<PeopleData>> Fields();
};

class PeopleDataConfig : public Internal::ConfigBase<PeopleData> {};

} // namespace Config
