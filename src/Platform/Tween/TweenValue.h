// The value a tween carries: up to four floats standing for a float, Vector2, Vector3,
// Quaternion or Color, with the kind that says which.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Vector2.h"
#include "Platform/Core/Vector3.h"

#include <type_traits>

// Packs any of the five animatable types into the same four floats, so code that stores a tween
// needs no template parameter. KindOf maps a type to its tag at compile time, Of fills the
// components from slot 0 up, and As reads them back in the same order. The struct doesn't hold the
// tag, so whoever keeps a TweenValue has to keep its TweenKind as well and ask As for the matching
// type.
enum class TweenKind : unsigned char { Float, Vector2, Vector3, Quaternion, Color };

struct TweenValue {
    float v[4] = {0, 0, 0, 0};

    template <class T> [[nodiscard]] static constexpr TweenKind KindOf() {
        if constexpr (std::is_same_v<T, float>)
            return TweenKind::Float;
        else if constexpr (std::is_same_v<T, ::Vector2>)
            return TweenKind::Vector2;
        else if constexpr (std::is_same_v<T, ::Vector3>)
            return TweenKind::Vector3;
        else if constexpr (std::is_same_v<T, ::Quaternion>)
            return TweenKind::Quaternion;
        else {
            // The condition depends on T, so it fails only when this branch is instantiated for an
            // unsupported type.
            static_assert(std::is_same_v<T, ::Color>,
                          "tweens animate float, Vector2, Vector3, Quaternion or Color");
            return TweenKind::Color;
        }
    }
    static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
    static TweenValue Of(::Vector2 x) { return {{x.x, x.y, 0, 0}}; }
    static TweenValue Of(::Vector3 x) { return {{x.x, x.y, x.z, 0}}; }
    static TweenValue Of(::Quaternion x) { return {{x.x, x.y, x.z, x.w}}; }
    static TweenValue Of(::Color x) { return {{x.r, x.g, x.b, x.a}}; }

    // Nothing checks T against the type that was stored: As<float> on a value made from a Color
    // returns its red component.
    template <class T> [[nodiscard]] T As() const {
        if constexpr (std::is_same_v<T, float>)
            return v[0];
        else if constexpr (std::is_same_v<T, ::Vector2>)
            return {v[0], v[1]};
        else if constexpr (std::is_same_v<T, ::Vector3>)
            return {v[0], v[1], v[2]};
        else if constexpr (std::is_same_v<T, ::Quaternion>)
            return {v[0], v[1], v[2], v[3]};
        else
            return ::Color{v[0], v[1], v[2], v[3]};
    }
};
