/*
 * Compiles CSV text into table records, checked against a schema. Compile has the text split into
 * rows, matches the header cells to schema fields, and then converts each further row cell by cell
 * through Convert, ending with the record's key taken from its ID field. The first problem stops
 * the work with a message that starts with file, line and column. The records come out in row
 * order with their values in schema order, which suits them for TableBuilder.
 */
#include "Platform/Serialization/TableCsv.h"
#include "Platform/Serialization/TableAsset.h"

#include "Platform/Serialization/Csv.h"

#include <charconv>
#include <cstdlib>
#include <unordered_map>

namespace {
std::string Where(std::string_view file, int line, int column) {
    return std::string(file) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
}

// Strips spaces and tabs only. The result is a view into the caller's text and must not outlive
// it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be a number that fits T, so "12x" fails, as does 3000000000 for an
// int32_t. A leading plus is removed first because from_chars does not accept one.
template <class T> bool ParseInt(std::string_view s, T& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// Each phrase completes the message "... is not ..." in Compile.
const char* TypeName(TableFieldType t) {
    switch (t) {
    case TableFieldType::Bool:
        return "a boolean (true or false)";
    case TableFieldType::Int32:
        return "a 32-bit signed integer";
    case TableFieldType::UInt32:
        return "a 32-bit unsigned integer";
    case TableFieldType::Int64:
        return "a 64-bit signed integer";
    case TableFieldType::Single:
    case TableFieldType::Double:
        return "a number";
    case TableFieldType::String:
        return "a text";
    case TableFieldType::Enum:
        return "an enum value";
    }
    return "a value";
}

// Text cells are kept exactly as they are, outer spaces included, and an empty one becomes an
// empty string, not null. The other types ignore outer spaces and tabs, and an empty boolean or
// number cell is refused.
bool Convert(const TableField& field, const std::string& text, TableValue& out) {
    switch (field.type) {
    case TableFieldType::String:
        out = TableValue::String(text);
        return true;
    case TableFieldType::Bool: {
        std::string_view t = Trim(text);
        if (t == "true" || t == "TRUE" || t == "1")
            out = TableValue::Bool(true);
        else if (t == "false" || t == "FALSE" || t == "0")
            out = TableValue::Bool(false);
        else
            return false;
        return true;
    }
    case TableFieldType::Int32: {
        int32_t v;
        if (!ParseInt(text, v)) return false;
        out = TableValue::Int(v);
        return true;
    }
    case TableFieldType::UInt32: {
        uint32_t v;
        if (Trim(text).starts_with('-') || !ParseInt(text, v)) return false;
        out = TableValue::UInt(v);
        return true;
    }
    case TableFieldType::Int64: {
        int64_t v;
        if (!ParseInt(text, v)) return false;
        out = TableValue::Int(v);
        return true;
    }
    case TableFieldType::Single:
    case TableFieldType::Double: {
        std::string t(Trim(text));
        char* end = nullptr;
        double d = std::strtod(t.c_str(), &end);
        // The test for empty text is needed because strtod then stops at the start, which is also
        // the end, and the second test alone would let it through.
        if (t.empty() || end != t.c_str() + t.size()) return false;
        out = TableValue::Double(d);
        return true;
    }
    case TableFieldType::Enum: {
        std::string_view t = Trim(text);
        // Names are tried before numbers and must match in case. With None=0 and Fire=1, both
        // "Fire" and "1" give 1, while "2" is refused.
        for (auto& [name, value] : field.enumValues)
            if (t == name) {
                out = TableValue::Int(value);
                return true;
            }
        int32_t v;
        if (!ParseInt(t, v)) return false;
        for (auto& [name, value] : field.enumValues)
            if (value == v) {
                out = TableValue::Int(v);
                return true;
            }
        // An enum without listed values accepts any 32-bit number; the comma expression stores it
        // and yields true.
        return field.enumValues.empty() ? (out = TableValue::Int(v), true) : false;
    }
    }
    return false;
}
} // namespace

// On false `records` may still hold the rows converted before the error, so use it only on
// success.
bool TableCsv::Compile(const TableSchema& schema, std::string_view text, std::string_view file,
                       std::vector<TableRecord>& records, std::string& error) {
    records.clear();
    std::vector<CsvRow> rows;
    if (!Csv::Parse(text, file, rows, error)) return false;
    if (rows.empty()) {
        error = Where(file, 1, 1) + "no header row";
        return false;
    }
    // Header: each column names a field.
    const CsvRow& header = rows[0];
    // columns[c] is the field that cell c of every row belongs to. The pointers lead into
    // schema.fields, so comparing addresses is enough to tell fields apart.
    std::vector<const TableField*> columns;
    for (auto& cell : header) {
        const TableField* f = schema.Field(std::string(Trim(cell.text)));
        if (!f) {
            error = Where(file, cell.line, cell.column) + "unknown column \"" + cell.text +
                    "\" (not a field of " + schema.recordClass + ")";
            return false;
        }
        for (auto* seen : columns)
            if (seen == f) {
                error = Where(file, cell.line, cell.column) + "column \"" + f->name + "\" appears twice";
                return false;
            }
        columns.push_back(f);
    }
    // Every schema field needs a column, even if all its cells are empty. The error points one
    // place past the last header cell.
    for (auto& f : schema.fields) {
        bool present = false;
        for (auto* c : columns)
            present = present || c == &f;
        if (!present) {
            error = Where(file, header[0].line, static_cast<int>(header.size()) + 1) + "missing column \"" +
                    f.name + "\"";
            return false;
        }
    }
    // The header row is not counted. The limit is the one TableAsset sets for reading.
    if (rows.size() - 1 > TableAsset::kMaxRecords) {
        error = Where(file, rows.back()[0].line, 1) + std::to_string(rows.size() - 1) +
                " records, more than the " + std::to_string(TableAsset::kMaxRecords) + " a table may hold";
        return false;
    }
    std::unordered_map<uint32_t, int> lineOfId;
    for (size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        if (row.size() != columns.size()) {
            // Points at the first missing or surplus cell: with five columns, a row of three cells
            // reports 4 and a row of seven reports 6.
            error = Where(file, row[0].line, static_cast<int>(std::min(row.size(), columns.size())) + 1) +
                    "row has " + std::to_string(row.size()) + " cells, the header has " +
                    std::to_string(columns.size());
            return false;
        }
        TableRecord record;
        // Indexed by schema position, not by column, so the CSV columns may stand in any order.
        std::vector<TableValue> values(schema.fields.size());
        for (size_t c = 0; c < row.size(); ++c) {
            const TableField& f = *columns[c];
            TableValue v;
            if (!Convert(f, row[c].text, v)) {
                error = Where(file, row[c].line, row[c].column) + "\"" + row[c].text + "\" is not " +
                        TypeName(f.type) + " (column " + f.name + ")";
                if (f.type == TableFieldType::Enum) {
                    error += "; use one of";
                    for (auto& [name, value] : f.enumValues)
                        error += " " + name + "=" + std::to_string(value);
                }
                return false;
            }
            int64_t number = 0;
            // The minimum itself is allowed: with a minimum of 1, 0 fails and 1 passes. Enums are
            // exempt, as are values that ToInt64 does not turn into an integer.
            if (f.type != TableFieldType::Enum && v.ToInt64(number) && number < f.minValue) {
                error = Where(file, row[c].line, row[c].column) + std::to_string(number) +
                        " is below the least allowed value " + std::to_string(f.minValue) + " (column " +
                        f.name + ")";
                return false;
            }
            // The field's distance from the start of schema.fields is its index, which works
            // because `columns` points at the schema's own elements.
            values[static_cast<size_t>(&f - schema.fields.data())] = std::move(v);
        }
        for (size_t f = 0; f < schema.fields.size(); ++f)
            record.Set(schema.fields[f].name, std::move(values[f]));
        const TableValue* id = record.Field("ID");
        int64_t key = 0;
        // The schema must have a field named ID. Its declared type may be signed, so negative
        // values are caught here, before the cast to the unsigned key.
        if (!id || !id->ToInt64(key) || key < 0 || key > UINT32_MAX) {
            error = Where(file, row[0].line, 1) + "the record has no 32-bit unsigned ID";
            return false;
        }
        record.key = static_cast<uint32_t>(key);
        // For an ID already present emplace changes nothing, so `it->second` is still the line
        // that used it first.
        auto [it, fresh] = lineOfId.emplace(record.key, row[0].line);
        if (!fresh) {
            int col = 1;
            for (size_t c = 0; c < columns.size(); ++c)
                if (columns[c]->name == "ID") col = row[c].column;
            error = Where(file, row[0].line, col) + "ID " + std::to_string(record.key) +
                    " is already used on line " + std::to_string(it->second);
            return false;
        }
        records.push_back(std::move(record));
    }
    return true;
}
