/*
 * Provides two separate kinds of randomness: a seeded, repeatable stream and bytes from the
 * operating system or browser. The Random functions draw from one shared stream, so a draw
 * anywhere shifts the values later callers get. SecureRandom goes through a replaceable source
 * function and never touches that stream. Neither the shared stream nor the source pointer is
 * locked.
 */
#include "Platform/Core/Random.h"

#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {
inline uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
// Advances s through the reference, so successive calls give Seed different words from one 32-bit
// seed.
uint32_t SplitMix(uint64_t& s) {
    uint64_t z = (s += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
}
RandomStream& Shared() {
    // The fixed seed repeats the same sequence on each run until InitState is called.
    static RandomStream stream(0x5eed1234u);
    return stream;
}

void SystemSource(void* buffer, std::size_t size) {
    auto* p = static_cast<unsigned char*>(buffer);
#ifdef __EMSCRIPTEN__
    // The browser's crypto.getRandomValues, which hands out at most 256 bytes a call.
    while (size > 0) {
        std::size_t n = size < 256 ? size : 256;
        if (getentropy(p, n) != 0) {
            std::memset(p, 0, size);
            return;
        }
        p += n;
        size -= n;
    }
#else
    while (size > 0) {
        // The kernel may deliver fewer bytes than asked or be interrupted by a signal, hence the
        // loop and the retry.
        ssize_t n = getrandom(p, size, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            std::memset(p, 0, size); // cannot happen on supported kernels; keep the caller defined
            return;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
#endif
}
SecureRandom::Source g_source = &SystemSource;
} // namespace

void RandomStream::Seed(uint32_t seed) {
    uint64_t s = seed;
    for (auto& v : _s)
        v = SplitMix(s);
    // From an all-zero state the generator would return 0 forever.
    if ((_s[0] | _s[1] | _s[2] | _s[3]) == 0) _s[0] = 1;
}

// The update order is part of the sequence: t must be taken before _s[1] changes, and reordering
// the xors changes what a seed produces.
uint32_t RandomStream::NextUInt() {
    uint32_t result = Rotl(_s[1] * 5, 7) * 9;
    uint32_t t = _s[1] << 9;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 11);
    return result;
}

// hi is excluded. With lo = 0 and hi = 6, a draw of 0x80000000 gives 3. An empty range returns lo
// without drawing, so the stream does not advance. The 64-bit span keeps hi - lo from overflowing.
int RandomStream::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Lemire's multiply-shift; the tiny bias for huge spans does not matter for gameplay.
    uint64_t r = (static_cast<uint64_t>(NextUInt()) * span) >> 32;
    return static_cast<int>(lo + static_cast<int64_t>(r));
}

float RandomStream::Range(float lo, float hi) {
    // A float holds 24-bit integers exactly, so the conversion does not round.
    float t = static_cast<float>(NextUInt() >> 8) / static_cast<float>((1u << 24) - 1); // [0, 1] inclusive
    return lo + (hi - lo) * t;
}

double RandomStream::NextDouble() {
    // Keeps 27 bits and divides by 2^27, so the result can be 0 but stays below 1.
    return (NextUInt() >> 5) * (1.0 / 134217728.0);
}

void Random::InitState(uint32_t seed) {
    Shared().Seed(seed);
}
int Random::Range(int lo, int hi) {
    return Shared().Range(lo, hi);
}
float Random::Range(float lo, float hi) {
    return Shared().Range(lo, hi);
}
float Random::value() {
    return Shared().Range(0.0f, 1.0f);
}
uint32_t Random::NextUInt() {
    return Shared().NextUInt();
}

void SecureRandom::Fill(void* buffer, std::size_t size) {
    g_source(buffer, size);
}
// Passing null restores the system source. Keep the returned pointer to put the previous one back.
SecureRandom::Source SecureRandom::SetSource(Source source) {
    Source old = g_source;
    g_source = source ? source : &SystemSource;
    return old;
}
