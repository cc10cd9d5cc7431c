/*
 * Lists the two fields of the price table, ID before Price, as the stream stores them.
 */
#include "Config/PeopleData.h"

namespace Config {

std::span<const Internal::ConfigField<PeopleData>> PeopleData::Fields() {
    static constexpr Internal::ConfigField<PeopleData> fields[] = {
        Internal::Field<&PeopleData::ID>("ID"),
        Internal::Field<&PeopleData::Price>("Price"),
    };
    return fields;
}

} // namespace Config
