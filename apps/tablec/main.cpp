// tablec: the table compiler. Turns the designers' CSV sources into the game's table assets
// (MS-NRBF graphs as the .NET formatter writes them) and prints any table asset as JSON.
//   tablec build SRC_DIR OUT_DIR   compile SRC_DIR/<Record>.csv into OUT_DIR/Config/<Record>.bytes
//   tablec dump FILE.bytes         print the asset's records as JSON
#include "TableCompile.h"
#include "TableSchemas.h"

#include "Platform/Core/Log.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableBuilder.h"
#include "Platform/Serialization/TableChecksums.h"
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

int Build(const fs::path& src, const fs::path& out) {
    std::error_code ec;
    std::vector<fs::path> sources;
    int failures = 0;
    for (auto& entry : fs::directory_iterator(src, ec)) {
        if (entry.path().extension() != ".csv") continue;
        // A folder, FIFO or device named like a table is a mistake to report, never to skip
        // (a FIFO would also block the read).
        std::error_code kind;
        if (!entry.is_regular_file(kind)) {
            std::fprintf(stderr, "%s: error: not a regular file\n", entry.path().c_str());
            ++failures;
            continue;
        }
        sources.push_back(entry.path());
    }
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
    std::string checksums;
    for (auto& csv : sources) {
        std::vector<uint8_t> bytes;
        std::string error;
        if (!TableCompile::Compile(csv, bytes, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        fs::path target = configDir / (csv.stem().string() + ".bytes");
        if (!TableCompile::WriteIfChanged(target, bytes)) {
            std::fprintf(stderr, "tablec: cannot write %s\n", target.c_str());
            ++failures;
            continue;
        }
        checksums += TableChecksums::Line(csv.stem().string(), bytes);
    }
    // The list the loader checks every asset against (sorted like the sources).
    fs::path list = configDir / std::string(TableChecksums::kFileName);
    if (!TableCompile::WriteIfChanged(list, std::vector<uint8_t>(checksums.begin(), checksums.end()))) {
        std::fprintf(stderr, "tablec: cannot write %s\n", list.c_str());
        ++failures;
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
    if (!TableCompile::ReadFile(file, text)) {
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
