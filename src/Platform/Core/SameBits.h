// Bit-for-bit equality of plain values (floats, vectors, quaternions, rectangles), for the
// systems that skip work when nothing changed: -0 against +0 is a change, a NaN written again
// is not. For types without padding only; types with unused lanes compare their fields.
#pragma once

#include <cstring>
#include <type_traits>

template <class T> [[nodiscard]] bool SameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>, "compares object bytes");
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
