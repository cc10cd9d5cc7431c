/*
 * Turns a CSV table into the bytes of a table asset and puts them on disk. Compile finds the
 * schema by file name, parses the text into records and serialises them; WriteIfChanged stores the
 * result.
 */
#include "TableCompile.h"

#include "Platform/Serialization/TableBuilder.h"
#include "Platform/Serialization/TableCsv.h"
#include "TableSchemas.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace TableCompile {

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

bool Compile(const fs::path& csv, std::vector<uint8_t>& bytes, std::string& error) {
    // The file name without its extension selects the schema, so renaming a CSV changes which
    // table it is.
    const std::string name = csv.stem().string();
    const TableSchema* schema = FindGameTableSchema(name);
    if (!schema) {
        error = csv.string() + ":1:1: error: no table is named \"" + name + "\"; the tables are:";
        for (auto& s : GameTableSchemas())
            error += " " + s.shortName();
        return false;
    }
    std::string text, why;
    if (!ReadFile(csv, text)) {
        error = csv.string() + ": error: cannot read the file";
        return false;
    }
    std::vector<TableRecord> records;
    if (!TableCsv::Compile(*schema, text, csv.string(), records, why)) {
        error = why + ": error";
        return false;
    }
    bytes = TableBuilder::Write(*schema, records, why);
    // Empty output is taken as failure, with the reason in `why`.
    if (bytes.empty()) {
        error = csv.string() + ": error: " + why;
        return false;
    }
    return true;
}

bool WriteIfChanged(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::string old;
    if (ReadFile(path, old) && old.size() == bytes.size() &&
        std::equal(bytes.begin(), bytes.end(), old.begin()))
        return true;
    fs::path tmp = path;
    tmp += ".tmp";
    {
        // The inner block closes the stream before the rename.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

} // namespace TableCompile
