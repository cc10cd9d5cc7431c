// GJK overlap and the swept shape test; the segment distance is inline in the header.
#include "Platform/Physics/ShapeTests.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace ShapeTests {

bool Overlap(const btConvexShape* a, const btTransform& tA, const btConvexShape* b, const btTransform& tB) {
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
