// Exact shape tests of the physics world: segment distance, GJK overlap and the swept test a
// moving shape gets against a resting one. Pure functions of Bullet shapes and poses.
#pragma once

#include <btBulletCollisionCommon.h>

namespace ShapeTests {

// Squared distance between segments p0-p1 and q0-q1 (closest points by clamped parameters).
// Always inlined: the swept step calls it for nearly every candidate.
[[gnu::always_inline]] inline btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1,
                                                        const btVector3& q0, const btVector3& q1) {
    btVector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
    btScalar sp = 0, t = 0;
    constexpr btScalar kTiny = 1e-12f;
    if (a <= kTiny && e <= kTiny) return r.length2();
    if (a <= kTiny) {
        t = btClamped(f / e, btScalar(0), btScalar(1));
    } else {
        btScalar c = d1.dot(r);
        if (e <= kTiny) {
            sp = btClamped(-c / a, btScalar(0), btScalar(1));
        } else {
            btScalar bb = d1.dot(d2), denom = a * e - bb * bb;
            sp = denom > kTiny ? btClamped((bb * f - c * e) / denom, btScalar(0), btScalar(1)) : 0;
            t = (bb * sp + f) / e;
            if (t < 0) {
                t = 0;
                sp = btClamped(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1) {
                t = 1;
                sp = btClamped((bb - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p0 + d1 * sp) - (q0 + d2 * t)).length2();
}

// Whether two shapes at rest overlap or touch, as GJK on the shapes' cores and margins says
// (no penetration depth, so no EPA); spheres, capsules and boxes mostly skip GJK.
bool Overlap(const btConvexShape* a, const btTransform& tA, const btConvexShape* b, const btTransform& tB);

// Exact test of a shape moving from fromA to toA against a resting shape. A sphere against
// a sphere or capsule (the bullet-against-zombie case) is one segment distance; anything
// else goes through GJK at the end pose and a convex cast along the way.
bool Meet(const btConvexShape* a, const btTransform& fromA, const btTransform& toA, const btConvexShape* b,
          const btTransform& tB, bool moved);

} // namespace ShapeTests
