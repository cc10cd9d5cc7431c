// Unit quaternion rotations. Euler angles are degrees, applied Z, then X, then Y
// (so a yaw turns the already pitched and rolled object), the usual convention for games.
#pragma once

#include "Platform/Core/Mathf.h"
#include "Platform/Core/Vector3.h"

// Stores a rotation as four floats and provides building, combining, applying and comparing. Euler
// angles go through AngleAxis and the product operator, while vectors are rotated directly without
// a matrix. The operations assume unit length and do not check it; normalized restores it after
// drift.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Half the angle goes in because applying a quaternion uses it twice: 90 degrees about +Y
    // gives roughly (0, 0.707, 0, 0.707).
    static Quaternion AngleAxis(float degrees, const Vector3& axis) {
        Vector3 n = axis.normalized();
        float h = degrees * Mathf::Deg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
               AngleAxis(ez, Vector3::forward());
    }
    static Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }

    // Rotation that turns +Z to `forward` with +Y as close to `up` as possible.
    static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up());

    [[nodiscard]] Vector3 eulerAngles() const;
    // The conjugate, which equals the inverse just for unit length.
    [[nodiscard]] Quaternion Inverse() const { return {-x, -y, -z, w}; }
    // An all-zero quaternion becomes the identity instead of dividing by zero.
    [[nodiscard]] Quaternion normalized() const {
        float m = std::sqrt(x * x + y * y + z * z + w * w);
        return m > 0 ? Quaternion{x / m, y / m, z / m, w / m} : identity();
    }

    // Order matters: a * b applies b first, then a.
    constexpr Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vector3 operator*(const Vector3& v) const {
        // v' = v + 2w(u×v) + 2u×(u×v)
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // Compares components exactly, so q and -q differ although they rotate alike. Use Angle to
    // compare rotations.
    constexpr bool operator==(const Quaternion&) const = default;

    [[nodiscard]] static float Dot(const Quaternion& a, const Quaternion& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The absolute value makes q and -q zero degrees apart. Rotations closer than about 0.16
    // degrees also read as exactly 0, which RotateTowards relies on to finish at its target.
    [[nodiscard]] static float Angle(const Quaternion& a, const Quaternion& b) {
        float d = std::fabs(Dot(a, b));
        return d > 0.999999f ? 0.0f : std::acos(d > 1 ? 1 : d) * 2.0f * Mathf::Rad2Deg;
    }
    [[nodiscard]] static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
    [[nodiscard]] static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
    [[nodiscard]] static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to,
                                                  float maxDegrees);
};
