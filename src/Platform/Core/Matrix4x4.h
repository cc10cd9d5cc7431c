// Column-major 4x4 matrix (as GL expects): m[col * 4 + row].
#pragma once

#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Vector3.h"

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Matrix4x4 identity() { return {}; }
    static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Matrix4x4 Orthographic(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at `eye` with rotation `rot` looking down its +Z.
    static Matrix4x4 View(const Vector3& eye, const Quaternion& rot);

    [[nodiscard]] float At(int row, int col) const { return m[col * 4 + row]; }
    float& At(int row, int col) { return m[col * 4 + row]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    [[nodiscard]] Vector3 MultiplyPoint(const Vector3& p) const;    // with perspective divide
    [[nodiscard]] Vector3 MultiplyPoint3x4(const Vector3& p) const; // affine only
    [[nodiscard]] Vector3 MultiplyVector(const Vector3& v) const;
    [[nodiscard]] Matrix4x4 Inverse() const;
};
