/*
 * Lists the fields of the default model table; the array is static because the returned span only
 * points at it.
 */
#include "Config/DefaultModelData.h"

namespace Config {

std::span<const Internal::ConfigField<DefaultModelData>> DefaultModelData::Fields() {
    static constexpr Internal::ConfigField<DefaultModelData> fields[] = {
        Internal::Field<&DefaultModelData::ID>("ID"),
        Internal::Field<&DefaultModelData::Model_Gun>("Model_Gun"),
        Internal::Field<&DefaultModelData::Model_Player>("Model_Player"),
    };
    return fields;
}

} // namespace Config
