/*
 * Builds a rotation from a view direction, reads Euler angles back out of one, and interpolates
 * between two. Slerp and RotateTowards work out a fraction and leave the blending to
 * SlerpUnclamped. Inputs to the blending and the angle extraction are expected to be unit
 * quaternions.
 */
#include "Platform/Core/Quaternion.h"

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).normalized();
    // When up is parallel to forward their cross product vanishes, so world forward stands in for
    // up. If forward lies along that axis too, +X is used.
    if (r.sqrMagnitude() == 0) r = Vector3::Cross(Vector3::forward(), f).normalized();
    if (r.sqrMagnitude() == 0) r = Vector3::right();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // The branches keep the divisor s well away from zero by solving first for a large component.
    // A half turn about Y has diagonal -1, 1, -1, so the m11 branch runs with s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

Vector3 Quaternion::eulerAngles() const {
    // Inverse of Euler(): q = Ry * Rx * Rz.
    float sinX = 2.0f * (w * x - y * z);
    float ex, ey, ez;
    // Near a pitch of 90 degrees, yaw and roll turn about the same axis, so roll is set to 0 and
    // yaw takes up both. This also keeps asin within its domain.
    if (std::fabs(sinX) >= 0.9999f) {
        ex = std::copysign(Mathf::PI / 2, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        ez = 0;
    } else {
        ex = std::asin(sinX);
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    }
    auto wrap = [](float rad) {
        float d = rad * Mathf::Rad2Deg;
        if (d < 0) d += 360.0f;
        // A tiny negative angle plus 360 can round to exactly 360, which must read as 0.
        if (d >= 360.0f) d -= 360.0f;
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b0, float t) {
    Quaternion b = b0;
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Sin(theta) nears zero here, so a normalized straight blend replaces the division below.
    if (d > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}
        .normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// The fraction is capped at 1, so it never overshoots: 90 degrees apart with a 30 degree limit
// gives t = 1/3.
Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegrees / angle));
}
