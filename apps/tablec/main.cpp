// tablec: the table compiler. Turns the designers' CSV sources into the game's table assets
// (MS-NRBF graphs as the .NET formatter writes them) and prints any table asset as JSON.
//   tablec build SRC_DIR OUT_DIR   compile SRC_DIR/<Record>.csv into OUT_DIR/Config/<Record>.bytes
//   tablec dump FILE.bytes         print the asset's records as JSON
#include "TableSchemas.h"

#include "Platform/Core/Log.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableBuilder.h"
#include "Platform/Serialization/TableCsv.h"
#include "Platform/Serialization/TableJson.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
int Usage() {
    std::fprintf(stderr, "usage: tablec build SRC_DIR OUT_DIR\n"
                         "       tablec dump FILE.bytes\n");
    return 2;
}

bool ReadFile(const fs::path& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::stringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// Writes only when the content changed, so unchanged assets keep their time stamps.
bool WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::string old;
    if (ReadFile(path, old) && old.size() == bytes.size() &&
        std::equal(bytes.begin(), bytes.end(), old.begin()))
        return true;
    fs::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

int Build(const fs::path& src, const fs::path& out) {
    std::error_code ec;
    std::vector<fs::path> sources;
    for (auto& entry : fs::directory_iterator(src, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".csv") sources.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "tablec: cannot list %s: %s\n", src.c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    fs::path configDir = out / "Config";
    fs::create_directories(configDir, ec);
    if (ec) {
        std::fprintf(stderr, "tablec: cannot create %s: %s\n", configDir.c_str(), ec.message().c_str());
        return 1;
    }
    int failures = 0;
    for (auto& csv : sources) {
        std::string name = csv.stem().string();
        const TableSchema* schema = FindGameTableSchema(name);
        if (!schema) {
            std::fprintf(stderr, "%s:1:1: error: no table is named \"%s\"; the tables are:", csv.c_str(),
                         name.c_str());
            for (auto& s : GameTableSchemas())
                std::fprintf(stderr, " %s", s.shortName().c_str());
            std::fprintf(stderr, "\n");
            ++failures;
            continue;
        }
        std::string text, error;
        std::vector<TableRecord> records;
        if (!ReadFile(csv, text)) {
            std::fprintf(stderr, "%s: error: cannot read the file\n", csv.c_str());
            ++failures;
            continue;
        }
        if (!TableCsv::Compile(*schema, text, csv.string(), records, error)) {
            std::fprintf(stderr, "%s: error\n", error.c_str());
            ++failures;
            continue;
        }
        std::vector<uint8_t> bytes = TableBuilder::Write(*schema, records, error);
        if (bytes.empty()) {
            std::fprintf(stderr, "%s: error: %s\n", csv.c_str(), error.c_str());
            ++failures;
            continue;
        }
        fs::path target = configDir / (name + ".bytes");
        if (!WriteFile(target, bytes)) {
            std::fprintf(stderr, "tablec: cannot write %s\n", target.c_str());
            ++failures;
        }
    }
    for (auto& s : GameTableSchemas())
        if (!fs::exists(src / (s.shortName() + ".csv")))
            std::fprintf(stderr, "tablec: warning: no %s.csv; the game will run without that table\n",
                         s.shortName().c_str());
    return failures == 0 ? 0 : 1;
}

// Types the records of the game's tables when an asset was written without member types.
class GameSchemaHints : public NrbfTypeHints {
public:
    [[nodiscard]] std::optional<NrbfMemberType> MemberType(std::string_view className,
                                                           std::string_view member) const override {
        for (auto& schema : GameTableSchemas())
            if (auto t = TableSchemaHints(schema).MemberType(className, member)) return t;
        return std::nullopt;
    }
};

int Dump(const fs::path& file) {
    std::string text;
    if (!ReadFile(file, text)) {
        std::fprintf(stderr, "tablec: cannot read %s\n", file.c_str());
        return 1;
    }
    TableAsset asset;
    std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    GameSchemaHints hints;
    if (!asset.Load(bytes, file.string(), &hints)) return 1; // the reader logged why
    std::string json = TableJson::Write(asset.ToDump());
    std::fwrite(json.data(), 1, json.size(), stdout);
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]) == "build") return Build(argv[2], argv[3]);
    if (argc == 3 && std::string_view(argv[1]) == "dump") return Dump(argv[2]);
    return Usage();
}
