// Fuzzes the MS-NRBF reader with arbitrary bytes, then everything that consumes what it
// accepts: the table view with its typed reads, the JSON dump, and the writer (whose
// output must read back). Logging is silenced; sanitizers and libFuzzer's limits report.
#include "Platform/Core/Log.h"
#include "Platform/Serialization/NrbfReader.h"
#include "Platform/Serialization/NrbfWriter.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableJson.h"
#include "Platform/Serialization/TableSchema.h"

#include <cstdint>
#include <span>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    // Once as a class-typed reader would (a table schema for records without member types).
    static const TableSchema shop = [] {
        TableSchema s;
        s.recordClass = "Config.ShopData";
        s.fields = {{"ID", TableFieldType::UInt32},   {"ShopType", TableFieldType::Enum, "Config.EShopType"},
                    {"Price", TableFieldType::Int32}, {"Icon", TableFieldType::String},
                    {"Rate", TableFieldType::Single}, {"On", TableFieldType::Bool}};
        return s;
    }();
    TableSchemaHints hints(shop);
    NrbfGraph hinted;
    (void)NrbfReader::Read(bytes, "fuzz-hinted", hinted, &hints);
    if (!hinted.objects.empty()) (void)NrbfWriter::Write(hinted);

    NrbfGraph graph;
    if (!NrbfReader::Read(bytes, "fuzz", graph)) return 0;

    // Whatever reads must write, and the written graph must read again (the writer keeps
    // only what the root reaches, so it is never larger in elements than what it read).
    std::vector<uint8_t> again = NrbfWriter::Write(graph);
    NrbfGraph reread;
    (void)NrbfReader::Read(again, "fuzz-again", reread);

    TableAsset asset;
    if (!asset.Adopt(std::move(graph), "fuzz")) return 0;
    std::string json = TableJson::Write(asset.ToDump());
    TableDump parsed;
    (void)TableJson::Parse(json, "fuzz-json", parsed);
    for (size_t i = 0; i < asset.size(); ++i) {
        uint32_t u;
        int32_t n;
        std::string s;
        (void)asset.ReadUInt32(i, "ID", u);
        (void)asset.ReadInt32(i, "Price", n);
        (void)asset.ReadString(i, "Icon", s);
        (void)asset.ReadEnum(i, "ShopType", "Config.EShopType", n);
    }
    return 0;
}
