// Builds the object graph of a table container the way the .NET formatter lays it out:
// the container object, its Dictionary<UInt32, Record> (Version, Comparer, HashSize,
// KeyValuePairs), the comparer, the array of key/value structs and the records with their
// enum fields as nested value objects. NrbfWriter then turns it into the asset's bytes.
#pragma once

#include "Platform/Serialization/NrbfGraph.h"
#include "Platform/Serialization/TableSchema.h"
#include "Platform/Serialization/TableValue.h"

#include <cstdint>
#include <string>
#include <vector>

class TableBuilder {
public:
    // Records in enumeration order, each with a value for every schema field (by name).
    // False with a message in `error` when a value is missing or does not fit its field.
    [[nodiscard]] static bool Build(const TableSchema& schema, const std::vector<TableRecord>& records,
                                    NrbfGraph& out, std::string& error);
    // Build, then write. Empty with `error` set on failure.
    [[nodiscard]] static std::vector<uint8_t>
    Write(const TableSchema& schema, const std::vector<TableRecord>& records, std::string& error);
    // The bucket count a Dictionary has after `count` additions (what it stores as HashSize).
    [[nodiscard]] static int32_t DictionaryHashSize(int32_t count);
};
