// Fuzzes the table sources: arbitrary text through the CSV reader and the compiler for every
// kind of field, then the writer of what compiled, whose asset must read back.
#include "Platform/Core/Log.h"
#include "Platform/Serialization/Csv.h"
#include "Platform/Serialization/TableAsset.h"
#include "Platform/Serialization/TableBuilder.h"
#include "Platform/Serialization/TableCsv.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetSink([](LogLevel, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<CsvRow> rows;
    std::string error;
    (void)Csv::Parse(text, "fuzz.csv", rows, error);

    // Built once, on the first input, and shared by all later ones, so it must stay constant.
    // Price is made separately because its lower bound is set after construction.
    static const TableSchema schema = [] {
        TableSchema s;
        s.recordClass = "Config.ShopData";
        TableField price{"Price", TableFieldType::Int32};
        price.minValue = 0;
        s.fields = {{"ID", TableFieldType::UInt32},
                    {"ShopType", TableFieldType::Enum, "Config.EShopType", {{"Free", 0}, {"Coin", 1}}},
                    price,
                    {"Icon", TableFieldType::String},
                    {"Rate", TableFieldType::Single},
                    {"On", TableFieldType::Bool}};
        return s;
    }();
    std::vector<TableRecord> records;
    // Compile takes the raw text, not the rows parsed above, so that earlier parse is a test of
    // the reader alone. Text that does not fit the schema is an ordinary outcome and ends the
    // input here.
    if (!TableCsv::Compile(schema, text, "fuzz.csv", records, error)) return 0;
    std::vector<uint8_t> bytes = TableBuilder::Write(schema, records, error);
    if (bytes.empty()) return 0;
    TableAsset asset;
    // Once bytes were written, failing to load them or getting a different record count is a bug,
    // and abort makes libFuzzer report the input. Field values are not compared.
    if (!asset.Load(bytes, "fuzz-built") || asset.size() != records.size()) std::abort();
    return 0;
}
