// Texts by id.
// The record class and its container (ConstStringDataConfig), as the asset "Config/ConstStringData" holds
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

class ConstStringDataConfig;

class ConstStringData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.ConstStringData";
    using Container = ConstStringDataConfig;

    uint32_t ID = 0;
    std::string Content;
    [[nodiscard]] uint32_t Key() const override { return ID; }
    // Newline markers in Content become newlines.
    void DeserializeMember() override;
    // The persisted fields in their stream order.
    [[nodiscard]] static std::span<const Internal::ConfigField<ConstStringData>> Fields();
};

class ConstStringDataConfig : public Internal::ConfigBase<ConstStringData> {};

} // namespace Config
