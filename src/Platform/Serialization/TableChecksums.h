// The checksum list beside the table assets: "Config/Tables.crc", one line per asset,
//   <Record> <CRC-32 as 8 hex digits> <size in bytes>
// written by tablec and checked by the loader. The assets themselves stay byte for byte what
// the .NET formatter writes, so the check lives beside them, not inside.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

class TableChecksums {
public:
    static constexpr std::string_view kResourcePath = "Config/Tables";
    static constexpr std::string_view kFileName = "Tables.crc"; // in the Config folder
    static constexpr std::string_view kExtension = ".crc";

    struct Entry {
        uint32_t crc = 0;
        uint64_t size = 0;
    };
    using Map = std::map<std::string, Entry, std::less<>>;

    // The line for one asset, with its line break.
    [[nodiscard]] static std::string Line(std::string_view record, std::span<const uint8_t> bytes);
    // Reads a list; false (reason in `error`, with the line) for a malformed one.
    [[nodiscard]] static bool Parse(std::string_view text, Map& out, std::string& error);
    // True when `bytes` are what the entry says.
    [[nodiscard]] static bool Matches(const Entry& entry, std::span<const uint8_t> bytes);
};
