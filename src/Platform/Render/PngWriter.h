// Writes RGBA8 pixels as a PNG file (screenshots). Deflate "stored" blocks only: no
// compression, so the encoder stays a page of code; CRC-32 and Adler-32 as the format needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PngWriter {
public:
    // `rgba` holds height rows of width * 4 bytes, top row first. Logs and returns false when
    // the file cannot be written or the sizes do not match.
    static bool Write(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);
    // The encoded file, for tests and callers that write elsewhere.
    [[nodiscard]] static std::vector<uint8_t> Encode(int width, int height, const std::vector<uint8_t>& rgba);
    [[nodiscard]] static uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
};
