// CRC-32 (the zlib/PNG polynomial), for the store's checksum, PNG chunks and the table
// checksum list. Pass the result of one call as `crc` to continue over the next bytes.
#pragma once

#include <cstddef>
#include <cstdint>

[[nodiscard]] uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
