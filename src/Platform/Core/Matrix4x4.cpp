/*
 * Builds transform, projection and view matrices and applies, combines and inverts them. Points
 * are column vectors, so in a product the right-hand matrix acts first. Each builder starts from
 * the identity that a new matrix holds and writes just the cells that differ. A view matrix is the
 * inverse of a camera's TRS with Z flipped, which gives the negative-Z-forward space that both
 * projections expect.
 */
#include "Platform/Core/Matrix4x4.h"

// Scales first, then rotates, then translates. The quaternion must be of unit length, since the
// rotation terms are not divided by its squared length.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    Matrix4x4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    // Each column is a rotated axis multiplied by that axis's scale; the bottom row keeps its
    // identity values.
    r.At(0, 0) = (1 - 2 * (yy + zz)) * s.x;
    r.At(1, 0) = (2 * (xy + wz)) * s.x;
    r.At(2, 0) = (2 * (xz - wy)) * s.x;
    r.At(0, 1) = (2 * (xy - wz)) * s.y;
    r.At(1, 1) = (1 - 2 * (xx + zz)) * s.y;
    r.At(2, 1) = (2 * (yz + wx)) * s.y;
    r.At(0, 2) = (2 * (xz + wy)) * s.z;
    r.At(1, 2) = (2 * (yz - wx)) * s.z;
    r.At(2, 2) = (1 - 2 * (xx + yy)) * s.z;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Maps view depth -n to -1 and -f to 1 after the divide by w. With n = 1 and f = 3, m[10] is -2
// and m[14] is -3, so z = -3 gives 3 / 3 = 1. The planes must differ and aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    Matrix4x4 r;
    float c = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    r.m[0] = c / aspect;
    r.m[5] = c;
    r.m[10] = -(f + n) / (f - n);
    // Copies -z into w, which makes the later divide shrink distant points. The identity's 1 in
    // m[15] has to be cleared for this to hold.
    r.m[11] = -1;
    r.m[14] = -(2 * f * n) / (f - n);
    r.m[15] = 0;
    return r;
}

// Scales and shifts the box to -1..1 on each axis while w stays 1. With l = 0 and rt = 800, x = 0
// maps to -1 and x = 800 to 1. Opposite sides must not coincide.
Matrix4x4 Matrix4x4::Orthographic(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.m[0] = 2 / (rt - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(rt + l) / (rt - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::View(const Vector3& eye, const Quaternion& rot) {
    // GL cameras look down -Z; ours look down +Z, so flip Z after the inverse transform.
    Matrix4x4 inv = TRS(eye, rot, Vector3::one()).Inverse();
    // Multiplied from the left, this negates the Z row of the inverse. For an unrotated camera at
    // z = -10, the world origin comes out at z = 10 and then -10, in front of a GL camera.
    Matrix4x4 flip;
    flip.m[10] = -1;
    return flip * inv;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += At(rr, k) * o.At(k, c);
            r.At(rr, c) = s;
        }
    return r;
}

// Use this for projections. A point with w = 0 has no finite position and is returned undivided,
// so callers that can meet one must check for it themselves.
Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    float x = At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3);
    float y = At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3);
    float z = At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3);
    float w = At(3, 0) * p.x + At(3, 1) * p.y + At(3, 2) * p.z + At(3, 3);
    if (w != 0 && w != 1) return {x / w, y / w, z / w};
    return {x, y, z};
}

// Skips the bottom row, so it matches MultiplyPoint just for matrices whose bottom row is 0, 0, 0,
// 1, such as those from TRS and View.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the translation column, so directions turn and scale but do not move. The result is
// not normalized.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

// Builds the transposed cofactors in inv, then divides by the determinant. For a uniform scale of
// 2, inv[0] is 2 * 2 * 1 = 4 and the determinant is 8, giving 0.5. It works for projections as
// well as affine matrices.
Matrix4x4 Matrix4x4::Inverse() const {
    const float* a = m;
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing cofactors already computed above.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    // A singular matrix, such as a TRS with a zero scale on one axis, yields the identity, and the
    // caller gets no other sign of it. The test is exact, so a nearly singular matrix still
    // produces very large values.
    if (det == 0) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        r.m[i] = inv[i] * det;
    return r;
}
