#include "Platform/Core/Crc32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

namespace {
uint32_t Crc(std::string_view s, uint32_t crc = 0) {
    return Crc32(reinterpret_cast<const uint8_t*>(s.data()), s.size(), crc);
}

// The values zlib's crc32 gives: files written before the eight-byte steps must still match.
TEST(Crc32, MatchesTheStandardCheckValues) {
    const struct {
        std::string_view text;
        uint32_t crc;
    } cases[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
        {std::string_view("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0xECBB4B55u},
    };
    for (auto& c : cases)
        EXPECT_EQ(Crc(c.text), c.crc) << "\"" << c.text << "\"";
}

// Every length and start alignment, and splits into two calls, against a byte-at-a-time CRC:
// the 64-byte folding, the 16-byte steps, the eight-byte steps and the tail must join without
// a seam, whichever path a length takes.
TEST(Crc32, AgreesWithOneByteAtATimeAcrossLengthsAlignmentsAndSplits) {
    std::vector<uint8_t> data(300);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<uint8_t>(i * 131 + 7);
    auto slow = [](const uint8_t* p, size_t n) {
        uint32_t c = ~0u;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return ~c;
    };
    for (size_t start = 0; start < 8; ++start)
        for (size_t n = 0; start + n <= data.size(); ++n) {
            const uint8_t* p = data.data() + start;
            const uint32_t want = slow(p, n);
            ASSERT_EQ(Crc32(p, n), want) << "start " << start << " length " << n;
            for (size_t cut = 0; cut <= n; cut += 3)
                ASSERT_EQ(Crc32(p + cut, n - cut, Crc32(p, cut)), want)
                    << "start " << start << " length " << n << " cut " << cut;
        }
}
} // namespace
