// What a soldier of each number wears when nothing is equipped in that slot (ID = soldier number).
// The record class and its container (DefaultModelDataConfig), as the asset "Config/DefaultModelData" holds
// them.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"
#include "Config/ConfigFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Config {

class DefaultModelDataConfig;

class DefaultModelData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.DefaultModelData";
    using Container = DefaultModelDataConfig;

    uint32_t ID = 0;
    std::string Model_Gun;    // gun template name under "Prefabs/Gun/"
    std::string Model_Player; // body template name under "Prefabs/Role/"
    [[nodiscard]] uint32_t Key() const override { return ID; }

    // The persisted fields in their stream order.
    [[nodiscard]] static std::span<const Internal::ConfigField<DefaultModelData>> Fields();
};

class DefaultModelDataConfig : public Internal::ConfigBase<DefaultModelData> {};

} // namespace Config
