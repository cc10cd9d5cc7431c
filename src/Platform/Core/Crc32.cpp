// Two ways to the same CRC: eight bytes a step through eight tables ("slicing by 8") anywhere,
// and on x86-64 processors with carry-less multiply, 64 bytes a step by folding. A table load
// checks every asset it reads, and a byte at a time made the checksum a quarter of the load.
#include "Platform/Core/Crc32.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SR_CRC32_FOLD 1
#endif

namespace {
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
constexpr Tables kTables = MakeTables();

// `crc` and the result are the running (inverted) register.
uint32_t Sliced(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& t = kTables;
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
    return crc;
}

#ifdef SR_CRC32_FOLD
#define SR_CRC32_TARGET __attribute__((target("pclmul,sse4.1")))

SR_CRC32_TARGET inline __m128i Load(const uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// a * x^(high constant) + a * x^(low constant) + b: one lane moved on by the constants' distance.
SR_CRC32_TARGET inline __m128i Fold(__m128i a, __m128i k, __m128i b) {
    return _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(a, k, 0x00), _mm_clmulepi64_si128(a, k, 0x11)),
                         b);
}

// Folding by carry-less multiplication in the bit-reflected domain: four 128-bit lanes take
// 64 bytes a step (each lane multiplied by x^512 and x^576 mod P and added to the next
// bytes), the lanes fold into one (x^128, x^192), then 128 bits to 64 (x^64, x^96), and a
// Barrett reduction (P and floor(x^64 / P)) leaves 32. The constants are those powers of x
// mod the reflected polynomial. `size` is at least 64 and a multiple of 16.
SR_CRC32_TARGET uint32_t Folded(const uint8_t* p, size_t size, uint32_t crc) {
    const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596, 0x0154442bd4);
    const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009e, 0x01751997d0);
    const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124);
    const __m128i poly = _mm_set_epi64x(0x01f7011641, 0x01db710641);

    __m128i x1 = _mm_xor_si128(Load(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
    __m128i x2 = Load(p + 16), x3 = Load(p + 32), x4 = Load(p + 48);
    p += 64;
    size -= 64;
    for (; size >= 64; p += 64, size -= 64) {
        x1 = Fold(x1, k1k2, Load(p));
        x2 = Fold(x2, k1k2, Load(p + 16));
        x3 = Fold(x3, k1k2, Load(p + 32));
        x4 = Fold(x4, k1k2, Load(p + 48));
    }
    x1 = Fold(x1, k3k4, x2);
    x1 = Fold(x1, k3k4, x3);
    x1 = Fold(x1, k3k4, x4);
    for (; size >= 16; p += 16, size -= 16)
        x1 = Fold(x1, k3k4, Load(p));

    // 128 bits to 64.
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
    x2 = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), k5, 0x00), x2);
    // Barrett reduction to 32 bits.
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
    x2 = _mm_clmulepi64_si128(_mm_and_si128(x2, low32), poly, 0x00);
    x1 = _mm_xor_si128(x1, x2);
    return static_cast<uint32_t>(_mm_extract_epi32(x1, 1));
}

bool CanFold() {
    static const bool can = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    }();
    return can;
}
#endif
} // namespace

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    crc = ~crc;
#ifdef SR_CRC32_FOLD
    if (size >= 64 && CanFold()) {
        const size_t folded = size & ~size_t{15};
        crc = Folded(data, folded, crc);
        data += folded;
        size -= folded;
    }
#endif
    return ~Sliced(data, size, crc);
}
