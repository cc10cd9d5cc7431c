// GJK overlap and the swept shape test; the segment distance is inline in the header.
#include "Platform/Physics/ShapeTests.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace ShapeTests {

namespace {
// A shape as Bullet sees it: a core (a point, a segment or a box) grown by its margin.
struct Core {
    enum class Kind { Point, Segment, Box, Other } kind = Kind::Other;
    btVector3 p0, p1; // Point and Segment: the ends (equal for a point)
    btVector3 half;   // Box: half extents of the core
    btScalar margin = 0;
    btScalar reach = 0; // radius around the origin that holds the whole shape
};

Core CoreOf(const btConvexShape* s, const btTransform& t) {
    Core c;
    switch (s->getShapeType()) {
    case SPHERE_SHAPE_PROXYTYPE:
        c.kind = Core::Kind::Point;
        c.p0 = c.p1 = t.getOrigin();
        c.margin = c.reach = static_cast<const btSphereShape*>(s)->getRadius();
        break;
    case CAPSULE_SHAPE_PROXYTYPE: {
        auto* cap = static_cast<const btCapsuleShape*>(s);
        const btVector3 half = t.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
        c.kind = Core::Kind::Segment;
        c.p0 = t.getOrigin() - half;
        c.p1 = t.getOrigin() + half;
        c.margin = cap->getRadius();
        c.reach = cap->getHalfHeight() + c.margin;
        break;
    }
    case BOX_SHAPE_PROXYTYPE: {
        auto* box = static_cast<const btBoxShape*>(s);
        c.kind = Core::Kind::Box;
        c.half = box->getHalfExtentsWithoutMargin();
        c.margin = box->getMargin();
        c.reach = box->getHalfExtentsWithMargin().length();
        break;
    }
    default:
        break;
    }
    return c;
}

// Squared distance from a world point to a box core posed at t.
btScalar BoxDistance2(const btTransform& t, const btVector3& half, const btVector3& p) {
    const btVector3 local = t.invXform(p);
    btVector3 clamped = local;
    for (int i = 0; i < 3; ++i)
        clamped[i] = btClamped(local[i], -half[i], half[i]);
    return (local - clamped).length2();
}

btScalar Square(btScalar v) {
    return v * v;
}

// GJK on the cores, then the margins: no penetration depth is needed, so no EPA.
bool GjkOverlap(const btConvexShape* a, const btTransform& tA, const btConvexShape* b,
                const btTransform& tB) {
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(a, tA, b, tB, tB.getOrigin() - tA.getOrigin(), r))
        return r.distance <= a->getMargin() + b->getMargin();
    if (r.status == btGjkEpaSolver2::sResults::Penetrating) return true;
    // GJK gave up (degenerate shapes): ask the full detector.
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver epa;
    btGjkPairDetector gjk(a, b, &simplex, &epa);
    btGjkPairDetector::ClosestPointInput in;
    in.m_transformA = tA;
    in.m_transformB = tB;
    btPointCollector out;
    gjk.getClosestPoints(in, out, nullptr);
    return out.m_hasResult && out.m_distance <= 0;
}
} // namespace

// The same answer as GJK, found cheaply where the shapes allow: shapes too far apart for
// their reach, round cores by one segment distance, a point or an end well inside a box.
bool Overlap(const btConvexShape* a, const btTransform& tA, const btConvexShape* b, const btTransform& tB) {
    const Core ca = CoreOf(a, tA), cb = CoreOf(b, tB);
    using Kind = Core::Kind;
    if (ca.kind == Kind::Other || cb.kind == Kind::Other) return GjkOverlap(a, tA, b, tB);
    if ((tA.getOrigin() - tB.getOrigin()).length2() > Square(ca.reach + cb.reach)) return false;
    const btScalar reach2 = Square(ca.margin + cb.margin);
    const bool roundA = ca.kind != Kind::Box, roundB = cb.kind != Kind::Box;
    if (roundA && roundB) return SegmentDistance2(ca.p0, ca.p1, cb.p0, cb.p1) <= reach2;
    if (roundA != roundB) {
        const Core& round = roundA ? ca : cb;
        const Core& box = roundA ? cb : ca;
        const btTransform& tBox = roundA ? tB : tA;
        if (BoxDistance2(tBox, box.half, round.p0) <= reach2) return true;
        if (round.kind == Kind::Point) return false; // a point's distance to a box is exact
        if (BoxDistance2(tBox, box.half, round.p1) <= reach2 ||
            BoxDistance2(tBox, box.half, (round.p0 + round.p1) * btScalar(0.5)) <= reach2)
            return true;
        return GjkOverlap(a, tA, b, tB);
    }
    // Two boxes: one's centre inside the other settles it; otherwise GJK.
    if (BoxDistance2(tB, cb.half, tA.getOrigin()) <= Square(cb.margin) ||
        BoxDistance2(tA, ca.half, tB.getOrigin()) <= Square(ca.margin))
        return true;
    return GjkOverlap(a, tA, b, tB);
}

bool Meet(const btConvexShape* a, const btTransform& fromA, const btTransform& toA, const btConvexShape* b,
          const btTransform& tB, bool moved) {
    if (a->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        btScalar ra = static_cast<const btSphereShape*>(a)->getRadius();
        if (b->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
            btScalar reach = ra + static_cast<const btSphereShape*>(b)->getRadius();
            const btVector3& c = tB.getOrigin();
            return SegmentDistance2(fromA.getOrigin(), toA.getOrigin(), c, c) <= reach * reach;
        }
        if (b->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
            auto* cap = static_cast<const btCapsuleShape*>(b);
            btScalar reach = ra + cap->getRadius();
            btVector3 half = tB.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
            return SegmentDistance2(fromA.getOrigin(), toA.getOrigin(), tB.getOrigin() - half,
                                    tB.getOrigin() + half) <= reach * reach;
        }
    }
    if (Overlap(a, toA, b, tB)) return true;
    if (!moved) return false;
    // Passed through during the step: a cast from the start pose to the end pose.
    btVoronoiSimplexSolver simplex;
    btGjkConvexCast cast(a, b, &simplex);
    btConvexCast::CastResult r;
    return cast.calcTimeOfImpact(fromA, toA, tB, tB, r) && r.m_fraction <= 1;
}

} // namespace ShapeTests
