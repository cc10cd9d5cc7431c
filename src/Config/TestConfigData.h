// A test table: loaded, read by nothing.
// The record class and its container (TestConfigDataConfig), as the asset "Config/TestConfigData" holds them.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"
#include "Config/ConfigFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Config {

class TestConfigDataConfig;

class TestConfigData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.TestConfigData";
    using Container = TestConfigDataConfig;

    uint32_t ID = 0;
    std::string Name;
    std::string Content;
    [[nodiscard]] uint32_t Key() const override { return ID; }
    // Newline markers in Content become newlines.
    void DeserializeMember() override;
    // The persisted fields in their stream order.
    [[nodiscard]] static std::span<const Internal::ConfigField<TestConfigData>> Fields();
};

class TestConfigDataConfig : public Internal::ConfigBase<TestConfigData> {};

} // namespace Config
