// Linear RGBA colour, components in 0..1.
#pragma once

#include <cstdint>

// A plain value whose operations return new colours and can run at compile time. A default one is
// opaque white, which leaves any finite colour unchanged under operator*. Nothing here clamps
// components.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }

    // From 0xRRGGBB or 0xRRGGBBAA text-style hex values.
    static constexpr Color FromRgb(uint32_t rgb, float alpha = 1.0f) {
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    static constexpr Color Lerp(const Color& x, const Color& y, float t) {
        // Keeps the blend between its ends: t = 1.5 counts as 1, so red 0.2 to 0.6 stops at 0.6,
        // not 0.8.
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // Alpha multiplies too: 0.5 times 0.5 leaves 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares floats exactly, so computed colours may differ by rounding.
    constexpr bool operator==(const Color&) const = default;
};
