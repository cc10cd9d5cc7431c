/*
 * Lists the skill table's fields. The entries sit two to a row, but their order still runs left to
 * right, then down.
 */
#include "Config/SkillData.h"

namespace Config {

std::span<const Internal::ConfigField<SkillData>> SkillData::Fields() {
    static constexpr Internal::ConfigField<SkillData> fields[] = {
        Internal::Field<&SkillData::ID>("ID"),     Internal::Field<&SkillData::Name>("Name"),
        Internal::Field<&SkillData::Icon>("Icon"), Internal::Field<&SkillData::EffectName>("EffectName"),
        Internal::Field<&SkillData::Des>("Des"),
    };
    return fields;
}

} // namespace Config
