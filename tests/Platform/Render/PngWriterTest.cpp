// Screenshot encoding: chunk checksums and the stored deflate blocks, which a viewer rejects
// outright when a length or checksum is off.
#include "Platform/Render/PngWriter.h"
#include "Support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

// Encodes a generated picture and walks the bytes the way a viewer would. After the 8-byte
// signature, each chunk is a length, a type, the data and a checksum, with numbers read big-endian
// by Be32. Inside IDAT the walk goes on through the stored blocks. A second test hands over too
// few pixels.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

TEST(PngWriter, ChunksCarryTheirChecksums) {
    // 200 x 100 RGBA is 80,100 raw bytes: two stored blocks.
    std::vector<uint8_t> pixels(200 * 100 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * 7);
    std::vector<uint8_t> png = PngWriter::Encode(200, 100, pixels);
    size_t pos = 8;
    int chunks = 0;
    while (pos + 12 <= png.size()) {
        uint32_t len = Be32(png, pos);
        // The checksum covers the 4-byte type and the data, but not the length.
        uint32_t crc = PngWriter::Crc32(png.data() + pos + 4, len + 4);
        EXPECT_EQ(crc, Be32(png, pos + 8 + len)) << "chunk " << chunks;
        if (std::string(png.begin() + static_cast<long>(pos + 4), png.begin() + static_cast<long>(pos + 8)) ==
            "IDAT") {
            // Skips the 2-byte zlib header and stops before its 4-byte trailing checksum.
            size_t z = pos + 8 + 2, end = pos + 8 + len - 4;
            size_t raw = 0;
            int blocks = 0;
            while (z < end) {
                uint32_t n = png[z + 1] | (png[z + 2] << 8), nn = png[z + 3] | (png[z + 4] << 8);
                // Each block repeats its little-endian length with the bits inverted.
                EXPECT_EQ(n ^ 0xffffu, nn);
                raw += n;
                z += 5 + n;
                ++blocks;
            }
            EXPECT_EQ(z, end);
            // A stored block holds at most 65,535 bytes, leaving 14,565 for the second.
            EXPECT_EQ(blocks, 2);
            // Every row starts with one filter byte: 801 x 100.
            EXPECT_EQ(raw, (200u * 4 + 1) * 100);
        }
        pos += 12 + len;
        ++chunks;
    }
    EXPECT_EQ(chunks, 3);
    EXPECT_EQ(pos, png.size());
    EXPECT_EQ(Be32(png, png.size() - 4), 0xae426082u); // the well-known IEND checksum
}

TEST(PngWriter, MismatchedSizesAreRefused) {
    LogCapture log;
    // 4 x 4 RGBA needs 64 bytes, not 10.
    EXPECT_FALSE(PngWriter::Write("/tmp/never.png", 4, 4, std::vector<uint8_t>(10)));
    EXPECT_TRUE(log.HasError("never.png"));
}

} // namespace
