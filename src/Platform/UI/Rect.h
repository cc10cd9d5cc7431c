// Axis-aligned rectangle (x, y = lower-left corner) for UI layout, clipping and hit tests.
// Plain value type; knows nothing about transforms.
#pragma once

#include "Platform/Core/Vector2.h"

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    [[nodiscard]] constexpr Vector2 min() const { return {x, y}; }
    [[nodiscard]] constexpr Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] constexpr Vector2 size() const { return {width, height}; }
    [[nodiscard]] constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The overlap of two rectangles; empty (zero size) when they do not meet.
    [[nodiscard]] constexpr Rect Intersect(const Rect& o) const {
        float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        float x1 = max().x < o.max().x ? max().x : o.max().x;
        float y1 = max().y < o.max().y ? max().y : o.max().y;
        if (x1 < x0) x1 = x0;
        if (y1 < y0) y1 = y0;
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};
