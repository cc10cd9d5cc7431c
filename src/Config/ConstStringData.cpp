/*
 * Maps the text table's fields for loading and converts the newline markers.
 */
#include "Config/ConstStringData.h"

#include "Config/ConfigParse.h"

namespace Config {

std::span<const Internal::ConfigField<ConstStringData>> ConstStringData::Fields() {
    static constexpr Internal::ConfigField<ConstStringData> fields[] = {
        Internal::Field<&ConstStringData::ID>("ID"),
        Internal::Field<&ConstStringData::Content>("Content"),
    };
    return fields;
}

void ConstStringData::DeserializeMember() {
    // Rewrites Content in place; a second run would change nothing, since no marker is left.
    Content = ConfigParse::ReplaceNewLineSymbol(Content);
}
} // namespace Config
