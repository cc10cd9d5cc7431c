// Skills granted during a run: display name, icon, effect template and description.
// The record class and its container, as "Config/SkillData" holds them.
#pragma once

#include "Config/ConfigBase.h"
#include "Config/ConfigDataBase.h"
#include "Config/ConfigFields.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Config {

class SkillDataConfig;

class SkillData : public Internal::ConfigDataBase, public Internal::ConfigDataAttribute {
public:
    static constexpr std::string_view ClassName = "Config.SkillData";
    using Container = SkillDataConfig;

    uint32_t ID = 0;
    std::string Name;
    std::string Icon;       // picture under "Image/"
    std::string EffectName; // effect template under "Prefabs/Effect/"
    std::string Des;

    [[nodiscard]] uint32_t Key() const override { return ID; }
    [[nodiscard]] static std::span<const Internal::ConfigField<SkillData>> Fields();
};

class SkillDataConfig : public Internal::ConfigBase<SkillData> {
public:
    // GetData(id): the skill, or nullptr.
    [[nodiscard]] const SkillData* GetSkillDataByID(uint32_t id) const { return GetData(id); }
};

} // namespace Config
