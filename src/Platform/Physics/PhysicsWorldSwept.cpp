// The swept step: trigger-only bodies that stay out of Bullet's broadphase are moved here
// after Bullet's step, and each move's box is looked up in the swept index and tested exactly,
// so a fast bullet never tunnels and costs no broadphase update.
#include "Platform/Physics/PhysicsWorldImpl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/ShapeTests.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr size_t kPrefetchAhead = 4;

// The lines a swept body's turn reads outside the list: its transform (about three lines) and
// the object's layer.
void Prefetch(const SweptBody& s) {
    const char* t = reinterpret_cast<const char*>(s.transform);
    __builtin_prefetch(t);
    __builtin_prefetch(t + 64);
    __builtin_prefetch(t + 128);
    __builtin_prefetch(&s.gameObject->layer);
}

} // namespace

void PhysicsWorld::Impl::AddSwept(BodyEntry* b) {
    Rigidbody* rb = b->rb;
    SweptBody s;
    s.entry = b;
    s.transform = b->transform;
    s.gameObject = b->gameObject;
    if (b->colliders.size() == 1 && b->colliders[0]->sphereRadius >= 0 && b->colliders[0]->atOrigin) {
        ColliderEntry* e = b->colliders[0];
        s.sphere = e->collider;
        s.sphereId = static_cast<uint32_t>(e->collider->GetInstanceID());
        s.radius = e->sphereRadius;
    }
    s.from = s.transform->position();
    s.velocity = rb->_velocity;
    s.sleeping = b->sleeping;
    s.spinning = rb->_angularVelocity.sqrMagnitude() > 0;
    s.kinematic = rb->_isKinematic;
    s.useGravity = rb->_useGravity;
    s.drag = rb->_drag > 0;
    b->sweptSlot = static_cast<int>(sweptBodies.size());
    sweptBodies.push_back(s);
}

void PhysicsWorld::Impl::RemoveSwept(BodyEntry* b) {
    if (b->sweptSlot < 0) return;
    // Kept in order (the order bodies became swept), so a run steps them the same way each time.
    sweptBodies.erase(sweptBodies.begin() + b->sweptSlot);
    for (size_t i = size_t(b->sweptSlot); i < sweptBodies.size(); ++i)
        sweptBodies[i].entry->sweptSlot = static_cast<int>(i);
    b->sweptSlot = -1;
}

void PhysicsWorld::Impl::SyncSwept(const BodyEntry* b) {
    if (b->sweptSlot < 0) return;
    SweptBody& s = sweptBodies[size_t(b->sweptSlot)];
    s.velocity = b->rb->_velocity;
    s.sleeping = b->sleeping;
    s.spinning = b->rb->_angularVelocity.sqrMagnitude() > 0;
}

// The swept step trusts its copies: every write to a body refreshes them (SyncSwept), and a
// change of settings rebuilds the body. Debug builds check that before each step.
void PhysicsWorld::Impl::CheckSweptCopies() const {
#ifndef NDEBUG
    for (size_t k = 0; k < sweptBodies.size(); ++k) {
        const SweptBody& s = sweptBodies[k];
        const Rigidbody* rb = s.entry->rb;
        assert(s.entry->sweptSlot == static_cast<int>(k) && "swept body does not know its slot");
        assert(s.velocity == rb->_velocity && "swept copy of the velocity is stale");
        assert(s.sleeping == s.entry->sleeping && "swept copy of the sleeping flag is stale");
        assert(s.spinning == (rb->_angularVelocity.sqrMagnitude() > 0) && "swept spin flag is stale");
        assert(s.kinematic == rb->_isKinematic && s.useGravity == rb->_useGravity &&
               s.drag == (rb->_drag > 0) && "swept settings changed without a rebuild");
    }
#endif
}

void PhysicsWorld::Impl::StepSwept(float dt, const Vector3& gravity) {
    if (sweptBodies.empty()) return;
    CheckSweptCopies();
    index.Build(poseStamp, sweptBodies.size());
    for (size_t k = 0, count = sweptBodies.size(); k < count; ++k) {
        // Each body's turn waits on memory (its transform and object were last touched a whole
        // frame ago), not on arithmetic: ask for a later body's while this one runs.
        if (k + kPrefetchAhead < count) Prefetch(sweptBodies[k + kPrefetchAhead]);
        SweptMove m;
        MoveSwept(sweptBodies[k], m, dt, gravity);
        SweepBody(sweptBodies[k], m);
    }
}

void PhysicsWorld::Impl::MoveSwept(SweptBody& s, SweptMove& m, float dt, const Vector3& gravity) {
    Transform* t = s.transform;
    Vector3 from, to;
    if (s.kinematic) {
        from = s.from;
        to = t->position();
        m.moved = !(to == from);
    } else {
        // A root's world position is its local one: read without bringing the world pose up to date.
        from = t->parent() ? t->position() : t->localPosition();
        if (!s.sleeping) {
            Vector3 v = s.velocity;
            // The Rigidbody is read only when its velocity changes or it spins.
            if (s.useGravity || s.drag) {
                Rigidbody* rb = s.entry->rb;
                if (s.useGravity) v += gravity * dt;
                if (s.drag) v *= std::exp(-rb->_drag * dt);
                rb->_velocity = s.velocity = v;
            }
            to = from + v * dt;
            if (s.spinning) {
                Vector3 w = s.entry->rb->_angularVelocity;
                t->SetRotation(Quaternion::AngleAxis(w.magnitude() * dt * Mathf::Rad2Deg, w) * t->rotation());
            }
            m.moved = !(to == from);
            if (m.moved) {
                // What SetPosition does for a root, one call shorter.
                if (t->parent())
                    t->SetPosition(to);
                else
                    t->SetLocalPosition(to);
            }
        } else {
            to = from;
            m.moved = false;
        }
    }
    s.from = to;
    m.p0 = ToBt(from);
    m.p1 = ToBt(to);
    m.layer = s.gameObject->layer; // game code may move the object to another layer at any time
}

void PhysicsWorld::Impl::SweepBody(const SweptBody& s, const SweptMove& m) {
    const btVector3& bodyP0 = m.p0;
    const btVector3& bodyP1 = m.p1;
    // Poses are made only for tests that need the orientation: a sphere at the body's origin
    // against spheres and capsules needs its two centres alone.
    btTransform bodyFrom, bodyTo;
    bool bodyPosed = false;
    auto poseBody = [&] {
        if (bodyPosed) return;
        btQuaternion rot = ToBt(s.transform->rotation());
        bodyFrom = btTransform(rot, bodyP0);
        bodyTo = btTransform(rot, bodyP1);
        bodyPosed = true;
    };

    if (s.sphere) {
        // The usual bullet: its box and its tests against spheres and capsules need only the two
        // centres, and everything they read is in its slot or the index.
        const btScalar r = s.radius;
        const btVector3 min0(std::min(bodyP0.x(), bodyP1.x()) - r, std::min(bodyP0.y(), bodyP1.y()) - r,
                             std::min(bodyP0.z(), bodyP1.z()) - r);
        const btVector3 max0(std::max(bodyP0.x(), bodyP1.x()) + r, std::max(bodyP0.y(), bodyP1.y()) + r,
                             std::max(bodyP0.z(), bodyP1.z()) + r);
        const int group = Group(m.layer), mask = Mask(m.layer);
        for (const SweptIndex::Box* hit : index.Query(min0, max0)) {
            if (!SweptIndex::Meets(*hit, group, mask) || !hit->info || hit->owner == s.entry) continue;
            if (hit->kind == SweptIndex::Box::Kind::Round) {
                // Sphere against sphere or capsule: one segment distance along the move.
                btScalar reach = r + hit->radius;
                if (hit->collider &&
                    ShapeTests::SegmentDistance2(bodyP0, bodyP1, hit->q0, hit->q1) <= reach * reach)
                    AddPair(s.sphere, s.sphereId, hit->collider, hit->colliderId, -1, true);
                continue;
            }
            poseBody();
            SweepHit(*hit, s.entry->colliders[0], bodyFrom, bodyTo, m.moved);
        }
        return;
    }

    BodyEntry* b = s.entry;
    for (ColliderEntry* e : b->colliders) {
        btVector3 min0, max0, p0, p1;
        btTransform cFrom, cTo;
        bool posed = false;
        if (e->sphereRadius >= 0 && e->atOrigin) {
            btScalar r = e->sphereRadius;
            p0 = bodyP0;
            p1 = bodyP1;
            min0 = p0;
            min0.setMin(p1);
            max0 = p0;
            max0.setMax(p1);
            min0 -= btVector3(r, r, r);
            max0 += btVector3(r, r, r);
        } else {
            poseBody();
            cFrom = bodyFrom * e->local;
            cTo = bodyTo * e->local;
            posed = true;
            p0 = cFrom.getOrigin();
            p1 = cTo.getOrigin();
            btVector3 min1, max1;
            e->shape->getAabb(cFrom, min0, max0);
            e->shape->getAabb(cTo, min1, max1);
            min0.setMin(min1);
            max0.setMax(max1);
        }
        e->layer = e->atOrigin ? m.layer : e->collider->gameObject()->layer;
        const int group = Group(e->layer), mask = Mask(e->layer);
        for (const SweptIndex::Box* hit : index.Query(min0, max0)) {
            if (!SweptIndex::Meets(*hit, group, mask) || !hit->info || hit->owner == b) continue;
            if (e->sphereRadius >= 0 && hit->kind == SweptIndex::Box::Kind::Round) {
                btScalar reach = e->sphereRadius + hit->radius;
                if (hit->collider && ShapeTests::SegmentDistance2(p0, p1, hit->q0, hit->q1) <= reach * reach)
                    AddPair(e->collider, hit->collider, -1, true);
                continue;
            }
            if (!posed) {
                poseBody();
                cFrom = bodyFrom;
                cTo = bodyTo;
                posed = true;
            }
            SweepHit(*hit, e, cFrom, cTo, m.moved);
        }
    }
}

// The general test of one swept collider against one candidate box: GJK and a convex cast per
// shape of the candidate (each child of a compound body).
void PhysicsWorld::Impl::SweepHit(const SweptIndex::Box& hit, ColliderEntry* e, const btTransform& cFrom,
                                  const btTransform& cTo, bool moved) {
    const btCollisionObject* o = hit.object;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->isCompound()) {
        auto* compound = static_cast<const btCompoundShape*>(shape);
        const BodyEntry* owner = hit.owner;
        for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i) {
            auto* child = static_cast<const btConvexShape*>(compound->getChildShape(i));
            btTransform ct = o->getWorldTransform() * compound->getChildTransform(i);
            if (ShapeTests::Meet(e->shape.get(), cFrom, cTo, child, ct, moved))
                AddPair(e->collider, owner->children[size_t(i)]->collider, -1, true);
        }
    } else if (Collider* other = hit.collider;
               other && ShapeTests::Meet(e->shape.get(), cFrom, cTo, static_cast<const btConvexShape*>(shape),
                                         o->getWorldTransform(), moved)) {
        AddPair(e->collider, other, -1, true);
    }
}
