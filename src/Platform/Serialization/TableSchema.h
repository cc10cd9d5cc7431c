// The shape of one table: its record class and the record's persisted fields with their
// .NET types, as the game's record classes declare them. The writer needs it to lay out a
// graph; the CSV compiler needs it to type the cells.
#pragma once

#include "Platform/Serialization/NrbfReader.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class TableFieldType : uint8_t { Bool, Int32, UInt32, Int64, Single, Double, String, Enum };

struct TableField {
    std::string name;
    TableFieldType type = TableFieldType::String;
    std::string enumClass;                                   // Enum: full name, e.g. "Config.EShopType"
    std::vector<std::pair<std::string, int32_t>> enumValues; // Enum: names and values, for the CSV compiler
    // Integer fields: the least value the CSV compiler accepts (prices, weights: 0).
    int64_t minValue = std::numeric_limits<int64_t>::min();
};

struct TableSchema {
    std::string recordClass; // full name, e.g. "Config.ShopData"; the container adds "Config"
    std::vector<TableField> fields;

    [[nodiscard]] std::string containerClass() const { return recordClass + "Config"; }
    [[nodiscard]] std::string shortName() const; // "ShopData": the asset's file name
    [[nodiscard]] const TableField* Field(const std::string& name) const;
};

// Member types of a schema's records, for assets written without member types.
class TableSchemaHints : public NrbfTypeHints {
public:
    explicit TableSchemaHints(const TableSchema& schema) : _schema(schema) {}
    [[nodiscard]] std::optional<NrbfMemberType> MemberType(std::string_view className,
                                                           std::string_view member) const override;

private:
    const TableSchema& _schema;
};

// The stream type of a field: a primitive, or a string or enum object written as a record.
[[nodiscard]] NrbfMemberType TableFieldMemberType(TableFieldType type, std::string_view enumClass);

// Assembly names the game's classes and the system's classes carry in the stream.
namespace TableAssemblies {
inline constexpr const char* kGame = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr const char* kSystem =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
} // namespace TableAssemblies
