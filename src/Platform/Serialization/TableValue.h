// Plain values of table records, independent of any file format: what tools print, what
// tests compare, what the CSV compiler produces. A TableDump is one whole table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TableValue {
public:
    enum class Kind : uint8_t { Null, Bool, Int, UInt, Double, String };

    TableValue() = default;
    [[nodiscard]] static TableValue Bool(bool v) { return {Kind::Bool, {.b = v}}; }
    [[nodiscard]] static TableValue Int(int64_t v) { return {Kind::Int, {.i = v}}; }
    [[nodiscard]] static TableValue UInt(uint64_t v) { return {Kind::UInt, {.u = v}}; }
    [[nodiscard]] static TableValue Double(double v) { return {Kind::Double, {.d = v}}; }
    [[nodiscard]] static TableValue String(std::string v) { return {Kind::String, {0}, std::move(v)}; }

    [[nodiscard]] Kind kind() const { return _kind; }
    [[nodiscard]] bool IsNull() const { return _kind == Kind::Null; }
    [[nodiscard]] bool IsNumber() const {
        return _kind == Kind::Int || _kind == Kind::UInt || _kind == Kind::Double;
    }
    [[nodiscard]] bool AsBool() const { return _n.b; }
    [[nodiscard]] int64_t AsInt() const { return _n.i; }
    [[nodiscard]] uint64_t AsUInt() const { return _n.u; }
    [[nodiscard]] double AsDouble() const { return _n.d; }
    [[nodiscard]] const std::string& AsString() const { return _s; }
    // The value as a signed 64-bit integer when it is an integer that fits; false otherwise.
    [[nodiscard]] bool ToInt64(int64_t& out) const;

    // Same kind and value; numbers compare by value across Int, UInt and Double.
    [[nodiscard]] bool operator==(const TableValue& other) const;
    // JSON text of the value ("null", 12, "text").
    [[nodiscard]] std::string ToJson() const;

private:
    union Number {
        bool b;
        int64_t i;
        uint64_t u;
        double d;
    };
    TableValue(Kind kind, Number n, std::string s = {}) : _kind(kind), _n(n), _s(std::move(s)) {}

    Kind _kind = Kind::Null;
    Number _n{0};
    std::string _s;
};

struct TableRecord {
    uint32_t key = 0; // the dictionary key the record is stored under
    std::vector<std::pair<std::string, TableValue>> fields;

    [[nodiscard]] const TableValue* Field(std::string_view name) const;
    void Set(std::string name, TableValue value) { fields.emplace_back(std::move(name), std::move(value)); }
};

struct TableDump {
    std::string container;            // e.g. "Config.ShopDataConfig"
    std::string record;               // e.g. "Config.ShopData"
    std::vector<TableRecord> records; // in enumeration order
};
