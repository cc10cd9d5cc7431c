/*
 * Maps the test table's fields and post-processes its text.
 */
#include "Config/TestConfigData.h"

#include "Config/ConfigParse.h"

namespace Config {

std::span<const Internal::ConfigField<TestConfigData>> TestConfigData::Fields() {
    static constexpr Internal::ConfigField<TestConfigData> fields[] = {
        Internal::Field<&TestConfigData::ID>("ID"),
        Internal::Field<&TestConfigData::Name>("Name"),
        Internal::Field<&TestConfigData::Content>("Content"),
    };
    return fields;
}

// Only Content is converted; Name keeps its markers as loaded. An empty Content simply stays
// empty.
void TestConfigData::DeserializeMember() {
    Content = ConfigParse::ReplaceNewLineSymbol(Content);
}
} // namespace Config
