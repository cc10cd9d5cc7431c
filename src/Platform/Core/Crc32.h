// CRC-32 (the zlib/PNG polynomial), for the store's checksum, PNG chunks and the table
// checksum list. Pass the result of one call as `crc` to continue over the next bytes.
// Eight bytes a step through eight tables ("slicing by 8"): a table load checks every asset,
// and a byte at a time made the checksum a quarter of the load.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Crc32Detail {
using Tables = std::array<std::array<uint32_t, 256>, 8>;
constexpr Tables MakeTables() {
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // t[k][i]: the CRC of byte i followed by k zero bytes.
    for (size_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 256; ++i)
            t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}
inline constexpr Tables kTables = MakeTables();
} // namespace Crc32Detail

[[nodiscard]] inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    const auto& t = Crc32Detail::kTables;
    crc = ~crc;
    if constexpr (std::endian::native == std::endian::little) {
        for (; size >= 8; size -= 8, data += 8) {
            uint32_t lo, hi;
            std::memcpy(&lo, data, 4);
            std::memcpy(&hi, data + 4, 4);
            lo ^= crc;
            crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
                  t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
        }
    }
    for (; size > 0; --size, ++data)
        crc = t[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
