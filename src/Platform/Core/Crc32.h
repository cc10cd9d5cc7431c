// CRC-32 (the zlib/PNG polynomial), for the store's checksum and PNG chunks. Pass the result
// of one call as `crc` to continue over the next bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Crc32Detail {
constexpr std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
inline constexpr std::array<uint32_t, 256> kTable = MakeTable();
} // namespace Crc32Detail

[[nodiscard]] inline uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < size; ++i)
        crc = Crc32Detail::kTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
