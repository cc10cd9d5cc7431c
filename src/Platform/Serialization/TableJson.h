// JSON text of a whole table: {"container":..., "record":..., "records":[{field: value...}]},
// one record per line, fields in their declared order. A record stored under a key other
// than its "ID" carries that key as "$key". The Mono fixture program writes the same text.
#pragma once

#include "Platform/Serialization/TableValue.h"

#include <string>
#include <string_view>

class TableJson {
public:
    [[nodiscard]] static std::string Write(const TableDump& dump);
    // Parses that text; logs "[Serialization] <sourceName>: ..." and returns false when it is not one.
    [[nodiscard]] static bool Parse(std::string_view text, std::string_view sourceName, TableDump& out);
};
