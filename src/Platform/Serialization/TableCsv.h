// Compiles one designer CSV into table records by its schema: a header row of field names
// (any order, every field once), then one record per row. Numbers are decimal, enums are
// written by name or number, texts as they are. Errors name the file, line and column.
#pragma once

#include "Platform/Serialization/TableSchema.h"
#include "Platform/Serialization/TableValue.h"

#include <string>
#include <string_view>
#include <vector>

class TableCsv {
public:
    // Records in row order, keyed by their "ID". False with "<file>:<line>:<column>: ..." in `error`.
    [[nodiscard]] static bool Compile(const TableSchema& schema, std::string_view text,
                                      std::string_view fileName, std::vector<TableRecord>& records,
                                      std::string& error);
};
