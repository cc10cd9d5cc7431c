// The swept step: trigger-only bodies that stay out of Bullet's broadphase are moved here
// after Bullet's step, and each move's box is looked up in the swept index and tested exactly,
// so a fast bullet never tunnels and costs no broadphase update.
#include "Platform/Physics/PhysicsWorldImpl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/ShapeTests.h"

#include <cmath>

void PhysicsWorld::Impl::StepSwept(float dt, const Vector3& gravity) {
    if (sweptBodies.empty()) return;
    index.Build(world.getCollisionObjectArray());
    for (BodyEntry* b : sweptBodies) {
        Rigidbody* rb = b->rb;
        Transform* t = rb->transform();
        Vector3 from, to;
        if (rb->_isKinematic) {
            from = b->sweptFrom;
            to = t->position();
        } else {
            from = t->position();
            if (!b->sleeping) {
                Vector3 v = rb->_velocity;
                if (rb->_useGravity) v += gravity * dt;
                if (rb->_drag > 0) v *= std::exp(-rb->_drag * dt);
                rb->_velocity = v;
                to = from + v * dt;
                if (rb->_angularVelocity.sqrMagnitude() > 0) {
                    Vector3 w = rb->_angularVelocity;
                    t->SetRotation(Quaternion::AngleAxis(w.magnitude() * dt * Mathf::Rad2Deg, w) *
                                   t->rotation());
                }
                if (!(to == from)) t->SetPosition(to);
            } else {
                to = from;
            }
        }
        b->sweptFrom = to;
        bool moved = !(to == from);
        const btVector3 bodyP0 = ToBt(from), bodyP1 = ToBt(to);
        // Poses are made only for tests that need the orientation: a sphere at the body's
        // origin against spheres and capsules needs its two centres alone.
        btTransform bodyFrom, bodyTo;
        bool bodyPosed = false;
        auto poseBody = [&] {
            if (bodyPosed) return;
            btQuaternion rot = ToBt(t->rotation());
            bodyFrom = btTransform(rot, bodyP0);
            bodyTo = btTransform(rot, bodyP1);
            bodyPosed = true;
        };
        for (ColliderEntry* e : b->colliders) {
            btVector3 min0, max0, p0, p1;
            btTransform cFrom, cTo;
            bool posed = false;
            if (e->sphereRadius >= 0 && e->atOrigin) {
                // The usual bullet: a sphere at the body's origin, its box needs no transform.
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
            auto poseCollider = [&] {
                if (posed) return;
                poseBody();
                cFrom = bodyFrom;
                cTo = bodyTo;
                posed = true;
            };
            // Read each step: game code may move the object to another layer at any time.
            e->layer = (e->atOrigin ? rb->gameObject() : e->collider->gameObject())->layer;
            for (const SweptIndex::Box* hit : index.Query(min0, max0, Group(e->layer), Mask(e->layer))) {
                const btCollisionObject* o = hit->object;
                const ObjectInfo* info = hit->info;
                if (!info || info->owner == b) continue;
                if (e->sphereRadius >= 0 && hit->kind == SweptIndex::Box::Kind::Round) {
                    // Sphere against sphere or capsule: one segment distance along the move.
                    btScalar reach = e->sphereRadius + hit->radius;
                    if (hit->collider &&
                        ShapeTests::SegmentDistance2(p0, p1, hit->q0, hit->q1) <= reach * reach)
                        AddPair(e->collider, hit->collider, nullptr, true);
                    continue;
                }
                poseCollider();
                const btCollisionShape* shape = o->getCollisionShape();
                if (shape->isCompound()) {
                    auto* compound = static_cast<const btCompoundShape*>(shape);
                    BodyEntry* owner = info->owner;
                    for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i) {
                        auto* child = static_cast<const btConvexShape*>(compound->getChildShape(i));
                        btTransform ct = o->getWorldTransform() * compound->getChildTransform(i);
                        if (ShapeTests::Meet(e->shape.get(), cFrom, cTo, child, ct, moved))
                            AddPair(e->collider, owner->children[size_t(i)]->collider, nullptr, true);
                    }
                } else if (Collider* other = hit->collider;
                           other && ShapeTests::Meet(e->shape.get(), cFrom, cTo,
                                                     static_cast<const btConvexShape*>(shape),
                                                     o->getWorldTransform(), moved)) {
                    AddPair(e->collider, other, nullptr, true);
                }
            }
        }
    }
}
