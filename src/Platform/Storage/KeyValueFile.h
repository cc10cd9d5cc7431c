// The on-disk form of the key/value store: a versioned header, typed entries and a CRC-32
// trailer, so a torn or damaged file is told apart from a good one. Bytes only; the store
// owns the file itself (see KeyValueStore).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One stored value: 32-bit integer, 32-bit float or text.
using KeyValueEntry = std::variant<int32_t, float, std::string>;
// Keys in byte order, so the same contents always give the same file.
using KeyValueMap = std::map<std::string, KeyValueEntry, std::less<>>;

class KeyValueFile {
public:
    static constexpr char kMagic[4] = {'S', 'R', 'K', 'V'};
    static constexpr uint16_t kVersion = 1;
    static constexpr size_t kHeaderSize = 10; // magic, version, entry count
    static constexpr size_t kTrailerSize = 4; // CRC-32 of everything before it

    // Entry type tags as written.
    static constexpr uint8_t kTagInt = 1;
    static constexpr uint8_t kTagFloat = 2;
    static constexpr uint8_t kTagText = 3;

    // Replaces `out` with the file image of `entries`; reuses out's capacity.
    static void Encode(const KeyValueMap& entries, std::vector<uint8_t>& out);

    // Reads a file image into `out` (cleared first). On damage returns false, leaves `out`
    // empty and says what is wrong and at which byte offset in `error`.
    [[nodiscard]] static bool Decode(const uint8_t* data, size_t size, KeyValueMap& out, std::string& error);

    // Reads what it can of a damaged image: with the right magic and version, the entries
    // in order up to the first that does not read, checksum ignored. Returns how many.
    static size_t Salvage(const uint8_t* data, size_t size, KeyValueMap& out);

    // CRC-32 (IEEE 802.3, reflected, as zlib computes it).
    [[nodiscard]] static uint32_t Crc32(const uint8_t* data, size_t size);
};
