// The engine's shared pseudo-random generator. Integer draws exclude the upper bound,
// float draws include both ends. Seeded explicitly so a headless run is reproducible.
#pragma once

#include <cstddef>
#include <cstdint>

class Random {
public:
    static void InitState(uint32_t seed);
    [[nodiscard]] static int Range(int minInclusive, int maxExclusive); // returns min when max <= min
    [[nodiscard]] static float Range(float minInclusive, float maxInclusive);
    [[nodiscard]] static float value(); // [0, 1]
    [[nodiscard]] static uint32_t NextUInt();
};

// Cryptographically strong random bytes (getrandom). Tests may install a replacement source.
class SecureRandom {
public:
    using Source = void (*)(void* buffer, std::size_t size);
    static void Fill(void* buffer, std::size_t size);
    static Source SetSource(Source source); // nullptr restores the system source; returns the old one
};

// A small, fast generator (xoshiro128**) for code that keeps its own stream.
class RandomStream {
public:
    explicit RandomStream(uint32_t seed = 1) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    int Range(int minInclusive, int maxExclusive);
    float Range(float minInclusive, float maxInclusive);
    double NextDouble(); // [0, 1)

private:
    uint32_t _s[4];
};
