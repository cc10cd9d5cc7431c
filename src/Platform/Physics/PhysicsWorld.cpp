// Bullet lives here and nowhere else. Colliders of a Rigidbody share one compound body; static
// colliders and triggers get objects of their own; small trigger-only bodies stay out of the
// broadphase and are swept each step against it (a box query plus exact shape tests).
#include "Platform/Physics/PhysicsWorld.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/CharacterJoint.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Resources/Layers.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkConvexCast.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Smallest radius that holds the shape, for choosing swept bodies and continuous collision.
float BoundingRadius(const ColliderShape& s, const Vector3& scale) {
    float m = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        return Vector3::Scale(s.size, scale).magnitude() * 0.5f;
    case ColliderShape::Kind::Sphere:
        return s.radius * m;
    case ColliderShape::Kind::Capsule:
        return std::max(s.radius, s.height * 0.5f) * m;
    }
    return 0;
}

std::unique_ptr<btConvexShape> MakeShape(const ColliderShape& s, const Vector3& scale) {
    Vector3 a{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    constexpr float kMin = 1e-4f;
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        Vector3 h = Vector3::Scale(s.size, a) * 0.5f;
        return std::make_unique<btBoxShape>(
            btVector3(std::max(h.x, kMin), std::max(h.y, kMin), std::max(h.z, kMin)));
    }
    case ColliderShape::Kind::Sphere:
        return std::make_unique<btSphereShape>(std::max(s.radius * std::max({a.x, a.y, a.z}), kMin));
    case ColliderShape::Kind::Capsule: {
        int d = std::clamp(s.direction, 0, 2);
        float along = a[d];
        float across = d == 0 ? std::max(a.y, a.z) : (d == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
        float r = std::max(s.radius * across, kMin);
        float straight = std::max(s.height * along - 2 * r, 0.0f);
        if (d == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
        if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
        return std::make_unique<btCapsuleShape>(r, straight);
    }
    }
    return nullptr;
}

btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

} // namespace

struct BodyEntry;

// What a collision object in the world stands for (its user pointer).
struct ObjectInfo {
    BodyEntry* owner = nullptr;               // body the object moves with
    struct ColliderEntry* collider = nullptr; // own-object colliders; nullptr for compound bodies
    bool hasBody = false;
    bool dynamic = false;
    bool trigger = false;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    BodyEntry* body = nullptr;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object; // static colliders and triggers of non-swept bodies
    ObjectInfo info;
    btTransform local = btTransform::getIdentity(); // relative to the body's pose
    btTransform pushed = btTransform::getIdentity();
    int layer = 0;
    int childIndex = -1;
    bool attached = false;
    bool atOrigin = false;   // on the body's own object with no center offset: local is identity
    float sphereRadius = -1; // spheres: the scaled radius, kept here for the swept step
    // What `shape` was made from: a pooled object re-enabled as it was keeps its shape.
    ColliderShape madeFrom;
    Vector3 madeAtScale;
};

struct JointEntry {
    CharacterJoint* joint = nullptr;
    BodyEntry* a = nullptr;
    BodyEntry* b = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
};

struct BodyEntry {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderEntry*> colliders; // every collider moving with this body
    std::vector<ColliderEntry*> children;  // compound child index -> collider
    std::vector<JointEntry*> joints;
    ObjectInfo info;
    btTransform written = btTransform::getIdentity(); // last pose written to or pushed from the transform
    Vector3 sweptFrom;
    int layer = 0;
    int depth = 0;
    bool swept = false;
    bool sleeping = false; // swept bodies only
};

struct PhysicsWorld::Impl {
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
                !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
                return false;
            auto* a = static_cast<ObjectInfo*>(
                static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
            auto* b = static_cast<ObjectInfo*>(
                static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
            if (!a || !b) return false;
            if (a->owner && a->owner == b->owner) return false;
            // A trigger pair needs a body on one side; a solid pair needs a dynamic one, since
            // kinematic and static solids neither push each other nor raise callbacks.
            if (a->trigger || b->trigger) return a->hasBody || b->hasBody;
            return a->dynamic || b->dynamic;
        }
    };

    struct Pair {
        uint64_t key;
        Collider* a; // lower instance id
        Collider* b;
        const btPersistentManifold* manifold;
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    struct Event {
        enum class Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
        Ref<Collider> a, b;
        Vector3 relativeVelocity; // b's minus a's
        ContactPoint contacts[Collision::kMaxContacts];
        int contactCount = 0;
    };

    // Trigger pairs never reach Bullet's narrowphase: they need a yes or no, not contact
    // points, and a deep overlap (a captive inside its column) costs a full EPA every step.
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* c, Impl* owner) : btCollisionDispatcher(c), impl(owner) {
            setNearCallback(&Near);
        }
        static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
            auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
            auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
            auto* i0 = static_cast<const ObjectInfo*>(o0->getUserPointer());
            auto* i1 = static_cast<const ObjectInfo*>(o1->getUserPointer());
            if (!i0 || !i1 || !(i0->trigger || i1->trigger)) {
                defaultNearCallback(pair, d, info);
                return;
            }
            if (pair.m_algorithm) { // the pair was solid before a change: drop its manifold
                pair.m_algorithm->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            if (d.needsCollision(o0, o1)) static_cast<Dispatcher&>(d).impl->TriggerPair(o0, o1);
        }
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::vector<BodyEntry*> dynamicBodies; // parents before children, for writing poses back
    std::vector<BodyEntry*> sweptBodies;

    std::vector<Pair> pairs, previous;
    std::vector<Event> events;
    std::vector<Collider*> scratchColliders;
    std::vector<ColliderEntry*> scratchBefore;
    std::vector<ColliderEntry*> scratchOrphans;
    // Entries of removed colliders and bodies, kept with their shapes and list capacity so a
    // pooled object going on and off allocates nothing.
    std::vector<std::unique_ptr<ColliderEntry>> spareColliders;
    std::vector<std::unique_ptr<BodyEntry>> spareBodies;

    uint32_t collides[Physics::kLayerCount];
    bool dispatching = false;

    Impl() {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Static objects are moved (and their boxes updated) only when their transform moved.
        world.setForceUpdateAllAabbs(false);
        pairs.reserve(1024);
        previous.reserve(1024);
        events.reserve(256);
        hits.reserve(64);
        std::fill(std::begin(collides), std::end(collides), 0xffffffffu);
    }

    [[nodiscard]] int Group(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    [[nodiscard]] int Mask(int layer) const { return static_cast<int>(collides[layer & 31]); }

    // --- building -----------------------------------------------------------------------

    static void MakeShapeFor(ColliderEntry* e, const ColliderShape& s, const Vector3& scale) {
        const ColliderShape& m = e->madeFrom;
        if (e->shape && m.kind == s.kind && m.size == s.size && m.radius == s.radius &&
            m.height == s.height && m.direction == s.direction && e->madeAtScale == scale)
            return;
        e->shape = MakeShape(s, scale);
        e->madeFrom = s;
        e->madeAtScale = scale;
    }

    std::unique_ptr<ColliderEntry> NewColliderEntry() {
        if (spareColliders.empty()) return std::make_unique<ColliderEntry>();
        std::unique_ptr<ColliderEntry> e = std::move(spareColliders.back());
        spareColliders.pop_back();
        std::unique_ptr<btConvexShape> shape = std::move(e->shape);
        const ColliderShape madeFrom = e->madeFrom;
        const Vector3 madeAtScale = e->madeAtScale;
        *e = ColliderEntry{};
        e->shape = std::move(shape);
        e->madeFrom = madeFrom;
        e->madeAtScale = madeAtScale;
        return e;
    }

    std::unique_ptr<BodyEntry> NewBodyEntry() {
        if (spareBodies.empty()) return std::make_unique<BodyEntry>();
        std::unique_ptr<BodyEntry> b = std::move(spareBodies.back());
        spareBodies.pop_back();
        std::vector<ColliderEntry*> ownColliders = std::move(b->colliders);
        std::vector<ColliderEntry*> children = std::move(b->children);
        std::vector<JointEntry*> bodyJoints = std::move(b->joints);
        ownColliders.clear();
        children.clear();
        bodyJoints.clear();
        *b = BodyEntry{};
        b->colliders = std::move(ownColliders);
        b->children = std::move(children);
        b->joints = std::move(bodyJoints);
        return b;
    }

    void AttachStatic(ColliderEntry* e) {
        Collider* c = e->collider;
        Transform* t = c->transform();
        e->body = nullptr;
        MakeShapeFor(e, c->Shape(), t->lossyScale());
        e->layer = c->gameObject()->layer;
        e->info = ObjectInfo{nullptr, e, false, false, c->isTrigger()};
        e->object = std::make_unique<btCollisionObject>();
        e->object->setCollisionShape(e->shape.get());
        e->object->setUserPointer(&e->info);
        if (c->isTrigger())
            e->object->setCollisionFlags(e->object->getCollisionFlags() |
                                         btCollisionObject::CF_NO_CONTACT_RESPONSE);
        e->pushed = StaticPose(e);
        e->object->setWorldTransform(e->pushed);
        // Sleeping statics skip the per-step box update; PushPoses updates them when moved.
        e->object->setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(e->object.get(), Group(e->layer), Mask(e->layer));
        e->attached = true;
    }

    btTransform StaticPose(const ColliderEntry* e) const {
        const Transform* t = e->collider->transform();
        Vector3 p = t->TransformPoint(e->collider->center());
        return btTransform(ToBt(t->rotation()), ToBt(p));
    }

    void DetachCollider(ColliderEntry* e) {
        if (e->object) {
            world.removeCollisionObject(e->object.get());
            e->object.reset();
        }
        // The shape stays: nothing in the world points at it now, and it is reused if unchanged.
        e->childIndex = -1;
        e->attached = false;
    }

    [[nodiscard]] static Rigidbody* OwnerOf(const Collider* c) {
        for (Transform* t = c->transform(); t; t = t->parent())
            if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->_entry) return rb;
        return nullptr;
    }

    void PlaceCollider(ColliderEntry* e) {
        if (Rigidbody* rb = OwnerOf(e->collider)) {
            RebuildBody(rb->_entry);
        } else {
            AttachStatic(e);
        }
    }

    void BuildBody(BodyEntry* b) {
        Rigidbody* rb = b->rb;
        Transform* t = rb->transform();
        b->layer = rb->gameObject()->layer;
        b->depth = 0;
        for (Transform* p = t->parent(); p; p = p->parent())
            ++b->depth;

        // Every registered collider in the subtree whose nearest body is this one.
        // Inactive ones included: a body is rebuilt while its object is being deactivated, and
        // colliders not yet told then must still be found (registered means enabled).
        scratchColliders.clear();
        rb->gameObject()->GetComponentsInChildren(scratchColliders, true);
        std::vector<ColliderEntry*>& before = scratchBefore;
        before.assign(b->colliders.begin(), b->colliders.end());
        b->colliders.clear();
        for (Collider* c : scratchColliders) {
            if (!c->_entry || OwnerOf(c) != rb) continue;
            ColliderEntry* e = c->_entry;
            BodyEntry* previousOwner = e->body;
            if (e->attached) DetachCollider(e);
            if (previousOwner && previousOwner != b) {
                auto& list = previousOwner->colliders;
                list.erase(std::remove(list.begin(), list.end(), e), list.end());
            }
            e->body = b;
            b->colliders.push_back(e);
        }
        for (ColliderEntry* e : before)
            if (e->body == b &&
                std::find(b->colliders.begin(), b->colliders.end(), e) == b->colliders.end()) {
                e->body = nullptr;
                if (!e->attached) AttachStatic(e);
            }

        btTransform pose = PoseOf(t);
        btTransform inverse = pose.inverse();
        bool allTriggers = true;
        float smallest = 1e30f;
        for (ColliderEntry* e : b->colliders) {
            Collider* c = e->collider;
            Transform* ct = c->transform();
            allTriggers = allTriggers && c->isTrigger();
            smallest = std::min(smallest, BoundingRadius(c->Shape(), ct->lossyScale()));
            MakeShapeFor(e, c->Shape(), ct->lossyScale());
            e->sphereRadius = e->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE
                                  ? static_cast<const btSphereShape*>(e->shape.get())->getRadius()
                                  : -1.0f;
            e->layer = c->gameObject()->layer;
            e->atOrigin = c->gameObject() == rb->gameObject() && c->center() == Vector3::zero();
            e->local = e->atOrigin ? btTransform::getIdentity()
                                   : inverse * btTransform(ToBt(ct->rotation()),
                                                           ToBt(ct->TransformPoint(c->center())));
        }
        constexpr float kSweptRadius = 0.5f;
        // A jointed body needs a Bullet body for the constraint, whatever its colliders.
        bool jointed = false;
        for (auto& j : joints)
            jointed = jointed || j->joint->gameObject() == rb->gameObject() || j->joint->connectedBody == rb;
        b->swept = !jointed && allTriggers &&
                   (rb->_mode == CollisionDetectionMode::Swept || b->colliders.empty() ||
                    (b->colliders.size() == 1 && smallest <= kSweptRadius));
        b->info = ObjectInfo{b, nullptr, true, !rb->_isKinematic, false};
        b->written = pose;

        if (b->swept) {
            for (ColliderEntry* e : b->colliders) {
                e->info = ObjectInfo{b, e, true, false, true};
                e->attached = true;
            }
            b->sweptFrom = t->position();
            sweptBodies.push_back(b);
            return;
        }

        b->compound = std::make_unique<btCompoundShape>();
        b->children.clear();
        for (ColliderEntry* e : b->colliders) {
            if (e->collider->isTrigger()) {
                // Triggers of a body get their own non-responding object that follows it.
                e->info = ObjectInfo{b, e, true, false, true};
                e->object = std::make_unique<btCollisionObject>();
                e->object->setCollisionShape(e->shape.get());
                e->object->setUserPointer(&e->info);
                e->object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                             btCollisionObject::CF_NO_CONTACT_RESPONSE);
                e->object->setActivationState(DISABLE_DEACTIVATION);
                e->pushed = pose * e->local;
                e->object->setWorldTransform(e->pushed);
                world.addCollisionObject(e->object.get(), Group(e->layer), Mask(e->layer));
            } else {
                e->childIndex = b->compound->getNumChildShapes();
                b->compound->addChildShape(e->local, e->shape.get());
                b->children.push_back(e);
            }
            e->attached = true;
        }

        // One collider at the body's origin is used as it is: Bullet's continuous collision
        // only sweeps convex bodies, and that is what fast small bodies need.
        int solids = b->compound->getNumChildShapes();
        btCollisionShape* shape = b->compound.get();
        if (solids == 1) {
            if (b->children[0]->atOrigin) shape = b->children[0]->shape.get();
        }
        float mass = rb->_isKinematic ? 0.0f : std::max(rb->_mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (mass > 0 && solids > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform = pose;
        b->body = std::make_unique<btRigidBody>(info);
        b->body->setUserPointer(&b->info);
        if (rb->_isKinematic) {
            b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            b->body->setActivationState(DISABLE_DEACTIVATION);
        } else {
            b->body->setLinearVelocity(ToBt(rb->_velocity));
            b->body->setAngularVelocity(ToBt(rb->_angularVelocity));
            // Bullet damping is the fraction lost per second; drag is a rate.
            b->body->setDamping(1 - std::exp(-std::max(rb->_drag, 0.0f)),
                                1 - std::exp(-std::max(rb->_angularDrag, 0.0f)));
            // Continuous collision for fast small bodies: Bullet sweeps a sphere when a step
            // moves the body further than the threshold.
            if (smallest < 1e30f &&
                (rb->_mode == CollisionDetectionMode::Continuous || smallest <= kSweptRadius)) {
                b->body->setCcdMotionThreshold(smallest * 0.5f);
                b->body->setCcdSweptSphereRadius(smallest * 0.8f);
            }
        }
        if (solids == 0) {
            // Only triggers: the body carries no shape of its own and collides with nothing.
            b->body->setCollisionFlags(b->body->getCollisionFlags() |
                                       btCollisionObject::CF_NO_CONTACT_RESPONSE);
        }
        world.addRigidBody(b->body.get(), Group(b->layer), solids ? Mask(b->layer) : 0);
        if (!rb->_isKinematic) {
            if (!rb->_useGravity) {
                b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
                b->body->setGravity(btVector3(0, 0, 0));
            }
            auto pos = std::find_if(dynamicBodies.begin(), dynamicBodies.end(),
                                    [&](const BodyEntry* o) { return o->depth > b->depth; });
            dynamicBodies.insert(pos, b);
        }
        AttachPendingJoints();
    }

    // Takes the body out of the world (joints first: they point at it), keeping its velocity.
    void DetachBody(BodyEntry* b) {
        // DetachJoint erases from b->joints: walk a copy, or every other joint is skipped and
        // its constraint outlives this body.
        std::vector<JointEntry*> jointsOfBody = std::move(b->joints);
        for (JointEntry* j : jointsOfBody)
            DetachJoint(j);
        b->joints.clear();
        Rigidbody* rb = b->rb;
        if (b->body) {
            if (!rb->_isKinematic) {
                rb->_velocity = FromBt(b->body->getLinearVelocity());
                rb->_angularVelocity = FromBt(b->body->getAngularVelocity());
            }
            world.removeRigidBody(b->body.get());
            b->body.reset();
        }
        b->compound.reset();
        for (ColliderEntry* e : b->colliders)
            DetachCollider(e);
        b->children.clear();
        std::erase(dynamicBodies, b);
        std::erase(sweptBodies, b);
        b->swept = false;
    }

    void RebuildBody(BodyEntry* b) {
        DetachBody(b);
        BuildBody(b);
    }

    // --- joints -------------------------------------------------------------------------

    void AttachJoint(JointEntry* j) {
        CharacterJoint* cj = j->joint;
        Rigidbody* own = cj->GetComponent<Rigidbody>();
        Rigidbody* other = cj->connectedBody.Get();
        if (!own || !own->_entry || !own->_entry->body || !other || !other->_entry || !other->_entry->body)
            return;
        BodyEntry* a = own->_entry;
        BodyEntry* b = other->_entry;
        // Frame A: the anchor with the twist axis along X; frame B: the same world frame.
        Vector3 ax = cj->axis.normalized();
        if (ax.sqrMagnitude() == 0) ax = Vector3::right();
        btVector3 x = ToBt(ax);
        btVector3 helper = std::fabs(ax.y) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
        btVector3 z = x.cross(helper).normalized();
        btVector3 y = z.cross(x);
        btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
        btTransform frameA(basis, ToBt(cj->anchor));
        btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
        j->constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
        j->constraint->setLimit(cj->swing1Limit * SIMD_RADS_PER_DEG, cj->swing2Limit * SIMD_RADS_PER_DEG,
                                cj->twistLimit * SIMD_RADS_PER_DEG);
        world.addConstraint(j->constraint.get(), true);
        j->a = a;
        j->b = b;
        a->joints.push_back(j);
        b->joints.push_back(j);
    }

    void DetachJoint(JointEntry* j) {
        if (!j->constraint) return;
        world.removeConstraint(j->constraint.get());
        j->constraint.reset();
        for (BodyEntry* b : {j->a, j->b})
            if (b && b != nullptr) std::erase(b->joints, j);
        j->a = j->b = nullptr;
    }

    void AttachPendingJoints() {
        for (auto& j : joints)
            if (!j->constraint) AttachJoint(j.get());
    }

    // --- stepping -----------------------------------------------------------------------

    // Walks the world's own objects (not every entry: swept bodies have none, and there may
    // be far more of them).
    void PushPoses() {
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* o = all[i];
            auto* info = static_cast<ObjectInfo*>(o->getUserPointer());
            if (ColliderEntry* e = info->collider) {
                if (int layer = e->collider->gameObject()->layer; layer != e->layer)
                    RefreshLayer(o, e->layer, layer);
                btTransform pose = e->body ? PoseOf(e->body->rb->transform()) * e->local : StaticPose(e);
                if (SamePose(pose, e->pushed)) continue;
                e->pushed = pose;
                o->setWorldTransform(pose);
                world.updateSingleAabb(o);
                continue;
            }
            BodyEntry* b = info->owner;
            if (int layer = b->rb->gameObject()->layer; layer != b->layer) RefreshLayer(o, b->layer, layer);
            btTransform pose = PoseOf(b->rb->transform());
            if (SamePose(pose, b->written)) {
                if (b->rb->_isKinematic) b->body->setInterpolationWorldTransform(pose);
                continue;
            }
            // Kinematic bodies follow their transform (Bullet derives their velocity from the
            // move); a dynamic body whose transform was set by game code is teleported.
            b->written = pose;
            b->body->setWorldTransform(pose);
            if (!b->rb->_isKinematic) {
                b->body->setInterpolationWorldTransform(pose);
                b->body->activate(true);
            }
        }
    }

    void RefreshLayer(btCollisionObject* o, int& stored, int layer) {
        stored = layer;
        btBroadphaseProxy* p = o->getBroadphaseHandle();
        if (!p) return;
        p->m_collisionFilterGroup = Group(layer);
        if (p->m_collisionFilterMask != 0) p->m_collisionFilterMask = Mask(layer);
        world.refreshBroadphaseProxy(o);
    }

    void RefreshAllFilters() {
        for (auto& e : colliders)
            if (e->object) RefreshLayer(e->object.get(), e->layer, e->layer);
        for (auto& b : bodies)
            if (b->body) RefreshLayer(b->body.get(), b->layer, b->layer);
    }

    void WriteBack() {
        for (BodyEntry* b : dynamicBodies) {
            if (!b->body->isActive()) continue;
            const btTransform& pose = b->body->getWorldTransform();
            if (SamePose(pose, b->written)) continue;
            b->written = pose;
            b->rb->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
            // The transform may round the pose; compare against what it now reports.
            b->written = PoseOf(b->rb->transform());
        }
    }

    // The world's boxes for one step's swept queries, in slices along the axis the objects
    // spread most on (the road): a query reads the few slices its box covers. Big objects
    // (floors) would sit in every slice, so they are kept in a list of their own.
    // Spheres and capsules also carry their world segment and radius, read once per step, so
    // a sphere bullet's test against them needs no shape or transform lookups.
    struct Box {
        enum class Kind : uint8_t { Other, Round };
        float min[3], max[3];
        int group, mask;
        btCollisionObject* object;
        const ObjectInfo* info;
        Collider* collider; // own-object colliders; nullptr for compound shapes
        int firstSlice;
        Kind kind;
        btScalar radius;
        btVector3 q0, q1; // Round: the segment (equal ends for a sphere)
    };
    // Slices as one flat list (counting sort): slice k holds items[sliceStart[k]..sliceStart[k+1]),
    // each a compact copy of its box's bounds so a query reads little memory, in order.
    struct Item {
        float min[3], max[3];
        int group, mask;
        int firstSlice;
        uint32_t box; // index in boxes
    };
    std::vector<Box> boxes, bigBoxes;
    std::vector<Item> items;
    std::vector<uint32_t> sliceStart;
    std::vector<const Box*> hits; // the candidates of one query
    int sliceAxis = 2;
    int sliceCount = 0;
    float sliceOrigin = 0, sliceSize = 1, sliceScale = 1; // scale: 1 / size

    [[nodiscard]] int SliceOf(float v) const {
        // Clamped before the cast, so truncation is the floor (and NaN lands in slice 0).
        float f = (v - sliceOrigin) * sliceScale;
        if (!(f > 0)) return 0;
        return f < float(sliceCount - 1) ? static_cast<int>(f) : sliceCount - 1;
    }

    void BuildSweptIndex() {
        boxes.clear();
        bigBoxes.clear();
        sliceCount = 0;
        const btCollisionObjectArray& all = world.getCollisionObjectArray();
        btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* o = all[i];
            const btBroadphaseProxy* p = o->getBroadphaseHandle();
            if (!p || p->m_collisionFilterMask == 0) continue;
            const btVector3 &a = p->m_aabbMin, &b = p->m_aabbMax;
            auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
            const btCollisionShape* shape = o->getCollisionShape();
            Box bx{{a.x(), a.y(), a.z()},
                   {b.x(), b.y(), b.z()},
                   p->m_collisionFilterGroup,
                   p->m_collisionFilterMask,
                   o,
                   info,
                   shape->isCompound() ? nullptr : ColliderOf(o, 0),
                   0,
                   Box::Kind::Other,
                   0,
                   {},
                   {}};
            const btTransform& tB = o->getWorldTransform();
            if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
                bx.kind = Box::Kind::Round;
                bx.radius = static_cast<const btSphereShape*>(shape)->getRadius();
                bx.q0 = bx.q1 = tB.getOrigin();
            } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
                auto* cap = static_cast<const btCapsuleShape*>(shape);
                bx.kind = Box::Kind::Round;
                bx.radius = cap->getRadius();
                btVector3 half = tB.getBasis().getColumn(cap->getUpAxis()) * cap->getHalfHeight();
                bx.q0 = tB.getOrigin() - half;
                bx.q1 = tB.getOrigin() + half;
            }
            boxes.push_back(bx);
            btVector3 c = (a + b) * 0.5f;
            lo.setMin(c);
            hi.setMax(c);
        }
        if (boxes.empty()) return;
        sliceAxis = (hi - lo).maxAxis();
        const int axis = sliceAxis;
        constexpr float kBig = 8;
        constexpr int kMaxSlices = 1024;
        sliceOrigin = lo[axis];
        float span = hi[axis] - lo[axis];
        sliceSize = std::max(1.0f, span / float(kMaxSlices - 1));
        sliceScale = 1.0f / sliceSize;
        sliceCount = std::min(kMaxSlices, static_cast<int>(span / sliceSize) + 1);
        std::erase_if(boxes, [&](const Box& bx) {
            if (bx.max[axis] - bx.min[axis] <= kBig) return false;
            bigBoxes.push_back(bx);
            return true;
        });
        sliceStart.assign(size_t(sliceCount) + 1, 0);
        for (Box& bx : boxes) {
            bx.firstSlice = SliceOf(bx.min[axis]);
            for (int sl = bx.firstSlice, e = SliceOf(bx.max[axis]); sl <= e; ++sl)
                ++sliceStart[size_t(sl) + 1];
        }
        for (int sl = 0; sl < sliceCount; ++sl)
            sliceStart[size_t(sl) + 1] += sliceStart[size_t(sl)];
        // Every item is overwritten below; resizing only constructs when the list grows.
        items.resize(sliceStart.back());
        for (size_t k = 0; k < boxes.size(); ++k) {
            const Box& bx = boxes[k];
            const Item item{{bx.min[0], bx.min[1], bx.min[2]},
                            {bx.max[0], bx.max[1], bx.max[2]},
                            bx.group,
                            bx.mask,
                            bx.firstSlice,
                            static_cast<uint32_t>(k)};
            for (int sl = bx.firstSlice, e = SliceOf(bx.max[axis]); sl <= e; ++sl)
                items[sliceStart[size_t(sl)]++] = item;
        }
        // The fill advanced every start to the next slice's; shift them back.
        for (int sl = sliceCount; sl > 0; --sl)
            sliceStart[size_t(sl)] = sliceStart[size_t(sl) - 1];
        sliceStart[0] = 0;
    }

    void QuerySweptIndex(const btVector3& min, const btVector3& max, int group, int mask) {
        hits.clear();
        const float x0 = min.x(), y0 = min.y(), z0 = min.z(), x1 = max.x(), y1 = max.y(), z1 = max.z();
        auto overlaps = [&](const auto& bx) {
            return bx.min[0] <= x1 && bx.max[0] >= x0 && bx.min[1] <= y1 && bx.max[1] >= y0 &&
                   bx.min[2] <= z1 && bx.max[2] >= z0 && (bx.group & mask) && (group & bx.mask);
        };
        if (sliceCount > 0) {
            int first = SliceOf(min[sliceAxis]), last = SliceOf(max[sliceAxis]);
            // A box in several slices is reported from the first one both share: every box in
            // the first slice, and in a later one only the boxes that start there.
            const Item* data = items.data();
            for (uint32_t i = sliceStart[size_t(first)], e = sliceStart[size_t(first) + 1]; i < e; ++i)
                if (overlaps(data[i])) hits.push_back(&boxes[data[i].box]);
            for (int sl = first + 1; sl <= last; ++sl)
                for (uint32_t i = sliceStart[size_t(sl)], e = sliceStart[size_t(sl) + 1]; i < e; ++i)
                    if (data[i].firstSlice == sl && overlaps(data[i])) hits.push_back(&boxes[data[i].box]);
        }
        for (const Box& bx : bigBoxes)
            if (overlaps(bx)) hits.push_back(&bx);
    }

    // Squared distance between segments p0-p1 and q0-q1 (closest points by clamped parameters).
    static btScalar SegmentDistance2(const btVector3& p0, const btVector3& p1, const btVector3& q0,
                                     const btVector3& q1) {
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

    // Whether two shapes at rest overlap or touch. GJK on the shapes' cores and then their
    // margins: no penetration depth is needed, so no EPA.
    static bool ShapesOverlap(const btConvexShape* a, const btTransform& tA, const btConvexShape* b,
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

    // Exact test of a shape moving from fromA to toA against a resting shape. A sphere against
    // a sphere or capsule (the bullet-against-zombie case) is one segment distance; anything
    // else goes through GJK at the end pose and a convex cast along the way.
    static bool ShapesMeet(const btConvexShape* a, const btTransform& fromA, const btTransform& toA,
                           const btConvexShape* b, const btTransform& tB, bool moved) {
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
        if (ShapesOverlap(a, toA, b, tB)) return true;
        if (!moved) return false;
        // Passed through during the step: a cast from the start pose to the end pose.
        btVoronoiSimplexSolver simplex;
        btGjkConvexCast cast(a, b, &simplex);
        btConvexCast::CastResult r;
        return cast.calcTimeOfImpact(fromA, toA, tB, tB, r) && r.m_fraction <= 1;
    }

    // The shapes of a world object with the collider each stands for.
    template <class Fn> static void ForEachShape(const btCollisionObject* o, Fn&& fn) {
        const btCollisionShape* shape = o->getCollisionShape();
        if (!shape->isCompound()) {
            if (Collider* c = ColliderOf(o, 0))
                fn(static_cast<const btConvexShape*>(shape), o->getWorldTransform(), c);
            return;
        }
        auto* compound = static_cast<const btCompoundShape*>(shape);
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        for (int i = 0, n = compound->getNumChildShapes(); i < n; ++i)
            fn(static_cast<const btConvexShape*>(compound->getChildShape(i)),
               o->getWorldTransform() * compound->getChildTransform(i),
               info->owner->children[size_t(i)]->collider);
    }

    // Every pair of colliders that overlap, as the swept step reports them: a limb whose two
    // colliders enter a zone one after the other gets an enter for each, and no exit between.
    void TriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
        ForEachShape(o0, [&](const btConvexShape* s0, const btTransform& t0, Collider* c0) {
            ForEachShape(o1, [&](const btConvexShape* s1, const btTransform& t1, Collider* c1) {
                if (c0 != c1 && ShapesOverlap(s0, t0, s1, t1)) AddPair(c0, c1, nullptr, true);
            });
        });
    }

    void AddPair(Collider* x, Collider* y, const btPersistentManifold* m, bool trigger) {
        uint32_t ix = static_cast<uint32_t>(x->GetInstanceID());
        uint32_t iy = static_cast<uint32_t>(y->GetInstanceID());
        if (ix > iy) {
            std::swap(ix, iy);
            std::swap(x, y);
        }
        pairs.push_back(Pair{(uint64_t(ix) << 32) | iy, x, y, m, trigger});
    }

    void StepSwept(float dt, const Vector3& gravity) {
        if (sweptBodies.empty()) return;
        BuildSweptIndex();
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
                QuerySweptIndex(min0, max0, Group(e->layer), Mask(e->layer));
                for (const Box* hit : hits) {
                    const btCollisionObject* o = hit->object;
                    const ObjectInfo* info = hit->info;
                    if (!info || info->owner == b) continue;
                    if (e->sphereRadius >= 0 && hit->kind == Box::Kind::Round) {
                        // Sphere against sphere or capsule: one segment distance along the move.
                        btScalar reach = e->sphereRadius + hit->radius;
                        if (hit->collider && SegmentDistance2(p0, p1, hit->q0, hit->q1) <= reach * reach)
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
                            if (ShapesMeet(e->shape.get(), cFrom, cTo, child, ct, moved))
                                AddPair(e->collider, owner->children[size_t(i)]->collider, nullptr, true);
                        }
                    } else if (Collider* other = hit->collider;
                               other && ShapesMeet(e->shape.get(), cFrom, cTo,
                                                   static_cast<const btConvexShape*>(shape),
                                                   o->getWorldTransform(), moved)) {
                        AddPair(e->collider, other, nullptr, true);
                    }
                }
            }
        }
    }

    [[nodiscard]] static Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
        auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
        if (!info) return nullptr;
        if (info->collider) return info->collider->collider;
        if (info->owner && o->getCollisionShape() != info->owner->compound.get())
            return info->owner->children.empty() ? nullptr : info->owner->children[0]->collider;
        if (!info->owner || childIndex < 0 || size_t(childIndex) >= info->owner->children.size())
            return nullptr;
        return info->owner->children[size_t(childIndex)]->collider;
    }

    void CollectManifolds() {
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            int count = m->getNumContacts();
            if (count == 0) continue;
            // Boxes touching is not contact: a point must be at or inside the surface.
            int deepest = -1;
            float depth = 1e30f;
            for (int k = 0; k < count; ++k)
                if (float d = m->getContactPoint(k).getDistance(); d < depth) {
                    depth = d;
                    deepest = k;
                }
            const auto* ia = static_cast<const ObjectInfo*>(m->getBody0()->getUserPointer());
            const auto* ib = static_cast<const ObjectInfo*>(m->getBody1()->getUserPointer());
            if (!ia || !ib) continue;
            bool trigger = ia->trigger || ib->trigger;
            if (depth > (trigger ? 0.0f : 0.005f)) continue;
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            Collider* a = ColliderOf(m->getBody0(), pt.m_index0);
            Collider* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (a && b && a != b) AddPair(a, b, trigger ? nullptr : m, trigger);
        }
    }

    [[nodiscard]] static Vector3 VelocityOf(const Collider* c) {
        ColliderEntry* e = c->_entry;
        if (!e || !e->body) return {};
        if (e->body->body) return FromBt(e->body->body->getLinearVelocity());
        return e->body->rb->_velocity;
    }

    void MakeEvents() {
        std::sort(pairs.begin(), pairs.end());
        pairs.erase(std::unique(pairs.begin(), pairs.end(),
                                [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    pairs.end());
        events.clear();
        size_t i = 0, k = 0;
        while (i < pairs.size() || k < previous.size()) {
            if (k == previous.size() || (i < pairs.size() && pairs[i].key < previous[k].key)) {
                const Pair& p = pairs[i++];
                Event ev{
                    p.trigger ? Event::Kind::TriggerEnter : Event::Kind::CollisionEnter, p.a, p.b, {}, {}, 0};
                if (!p.trigger) FillContacts(p, ev);
                events.push_back(ev);
            } else if (i == pairs.size() || previous[k].key < pairs[i].key) {
                const Pair& p = previous[k++];
                if (p.trigger) events.push_back(Event{Event::Kind::TriggerExit, p.a, p.b, {}, {}, 0});
            } else {
                ++i;
                ++k;
            }
        }
        std::swap(pairs, previous);
        pairs.clear();
        for (Pair& p : previous)
            p.manifold = nullptr; // manifolds are only valid during this step
    }

    void FillContacts(const Pair& p, Event& ev) {
        ev.relativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
        const btPersistentManifold* m = p.manifold;
        if (!m) return;
        bool aIsBody0 =
            ColliderOf(m->getBody0(), m->getNumContacts() ? m->getContactPoint(0).m_index0 : -1) == p.a;
        for (int k = 0; k < m->getNumContacts() && ev.contactCount < Collision::kMaxContacts; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            // Seen from a: the point on b and the normal from b towards a.
            Vector3 n = FromBt(pt.m_normalWorldOnB);
            ev.contacts[ev.contactCount++] =
                aIsBody0 ? ContactPoint{FromBt(pt.getPositionWorldOnB()), n, pt.getDistance()}
                         : ContactPoint{FromBt(pt.getPositionWorldOnA()), -n, pt.getDistance()};
        }
    }

    void ForgetPairs(const Collider* c) {
        std::erase_if(previous, [c](const Pair& p) { return p.a == c || p.b == c; });
    }

    // --- callbacks ----------------------------------------------------------------------

    template <class Fn> static bool Deliver(Collider* self, Collider* other, Fn&& call) {
        GameObject* targets[2] = {self->gameObject(), nullptr};
        if (ColliderEntry* e = self->_entry; e && e->body && e->body->rb->gameObject() != targets[0])
            targets[1] = e->body->rb->gameObject();
        for (GameObject* go : targets) {
            if (!go) continue;
            // From 1: index 0 is the Transform, which answers no physics callback.
            for (size_t i = 1; i < go->components().size(); ++i) {
                Component* c = go->components()[i];
                if (!c->IsAlive() || !c->isActiveAndEnabled()) continue;
                call(c);
                // A callback that deactivated or destroyed either side ends the pair's delivery.
                if (!self->inWorld() || !other->inWorld()) return false;
            }
        }
        return true;
    }

    void Dispatch() {
        dispatching = true;
        for (size_t n = 0; n < events.size(); ++n) {
            Event& ev = events[n];
            Collider* a = ev.a.Get();
            Collider* b = ev.b.Get();
            if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
            switch (ev.kind) {
            case Event::Kind::TriggerEnter:
                if (Deliver(a, b, [b](Component* c) { c->OnTriggerEnter(b); }))
                    Deliver(b, a, [a](Component* c) { c->OnTriggerEnter(a); });
                break;
            case Event::Kind::TriggerExit:
                if (Deliver(a, b, [b](Component* c) { c->OnTriggerExit(b); }))
                    Deliver(b, a, [a](Component* c) { c->OnTriggerExit(a); });
                break;
            case Event::Kind::CollisionEnter: {
                Collision forA;
                forA.collider = b;
                forA.rigidbody = b->attachedRigidbody();
                forA.relativeVelocity = ev.relativeVelocity;
                forA.contactCount = ev.contactCount;
                Collision forB = forA;
                forB.collider = a;
                forB.rigidbody = a->attachedRigidbody();
                forB.relativeVelocity = -ev.relativeVelocity;
                for (int k = 0; k < ev.contactCount; ++k) {
                    forA.contacts[k] = ev.contacts[k];
                    forB.contacts[k] =
                        ContactPoint{ev.contacts[k].point, -ev.contacts[k].normal, ev.contacts[k].separation};
                }
                if (Deliver(a, b, [&forA](Component* c) { c->OnCollisionEnter(forA); }))
                    Deliver(b, a, [&forB](Component* c) { c->OnCollisionEnter(forB); });
                break;
            }
            }
        }
        events.clear();
        dispatching = false;
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->world.setGravity(ToBt(_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components outlive the world only during engine teardown; cut their entries so their
    // OnDisable and destructors find nothing to remove.
    Impl& w = *_impl;
    for (auto& j : w.joints) {
        w.DetachJoint(j.get());
        j->joint->_entry = nullptr;
    }
    for (auto& b : w.bodies) {
        w.DetachBody(b.get());
        b->rb->_entry = nullptr;
    }
    for (auto& c : w.colliders) {
        w.DetachCollider(c.get());
        c->collider->_entry = nullptr;
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    // 1. Game code moved statics and kinematic bodies during FixedUpdate: the world follows.
    w.PushPoses();
    // 2. One step of exactly dt (no sub-stepping: the engine already runs fixed steps). Trigger
    //    pairs are found during it.
    w.pairs.clear();
    w.world.stepSimulation(dt, 0, dt);
    // 3. Dynamic bodies back to their transforms, then swept bodies (after the others moved,
    //    so they meet the targets where the targets now are).
    w.WriteBack();
    w.StepSwept(dt, _gravity);
    // 4. Contacts of this step become enter/exit events; callbacks run last, when the world
    //    is consistent, because they may add, move, deactivate or destroy anything.
    w.CollectManifolds();
    w.MakeEvents();
    w.Dispatch();
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    _gravity = value;
    _impl->world.setGravity(ToBt(value));
    for (auto& b : _impl->bodies)
        if (b->body && !b->rb->_isKinematic && b->rb->_useGravity) {
            b->body->setGravity(ToBt(value));
            b->body->activate(true);
        }
}

int PhysicsWorld::NameToLayer(std::string_view name) const {
    return Layers::NameToLayer(name);
}

std::string PhysicsWorld::LayerToName(int layer) const {
    return Layers::LayerToName(layer);
}

void PhysicsWorld::SetLayerNames(const std::vector<std::string>& names) {
    // No reset: the scene's own layer section may have named others already.
    for (size_t i = 0; i < names.size() && i < size_t(Physics::kLayerCount); ++i)
        if (!names[i].empty()) Layers::Register(static_cast<int>(i), names[i]);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) {
        Log::Errorf("[Physics] IgnoreLayerCollision: layer out of range (%d, %d)", a, b);
        return;
    }
    uint32_t* m = _impl->collides;
    bool was = !(m[a] & (1u << b));
    if (was == ignore) return;
    if (ignore) {
        m[a] &= ~(1u << b);
        m[b] &= ~(1u << a);
    } else {
        m[a] |= 1u << b;
        m[b] |= 1u << a;
    }
    _impl->RefreshAllFilters();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= Physics::kLayerCount || b < 0 || b >= Physics::kLayerCount) return false;
    return !(_impl->collides[a] & (1u << b));
}

namespace {
struct NearestRay : btCollisionWorld::RayResultCallback {
    int layerMask = -1;
    const btCollisionObject* object = nullptr;
    int childIndex = -1;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (proxy->m_collisionFilterGroup & layerMask) != 0;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        object = r.m_collisionObject;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit) {
    Vector3 dir = direction.normalized();
    if (dir.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
    maxDistance = std::min(maxDistance, 1e6f);
    Impl& w = *_impl;
    w.PushPoses();
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    NearestRay ray;
    ray.layerMask = layerMask;
    w.world.rayTest(from, to, ray);
    if (!ray.object) return false;
    Collider* c = Impl::ColliderOf(ray.object, ray.childIndex);
    if (!c) return false;
    hit.collider = c;
    hit.distance = ray.m_closestHitFraction * maxDistance;
    hit.point = origin + dir * hit.distance;
    hit.normal = FromBt(ray.normal.normalized());
    return true;
}

int PhysicsWorld::worldObjectCount() const {
    return _impl->world.getNumCollisionObjects();
}
int PhysicsWorld::broadphasePairCount() const {
    return _impl->world.getPairCache()->getNumOverlappingPairs();
}
int PhysicsWorld::sweptBodyCount() const {
    return static_cast<int>(_impl->sweptBodies.size());
}
int PhysicsWorld::contactPairCount() const {
    return static_cast<int>(_impl->previous.size());
}

// --- registration from the components -------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->_entry) return;
    std::unique_ptr<ColliderEntry> owned = _impl->NewColliderEntry();
    owned->collider = c;
    c->_entry = owned.get();
    _impl->colliders.push_back(std::move(owned));
    _impl->PlaceCollider(c->_entry);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderEntry* e = c->_entry;
    if (!e) return;
    Impl& w = *_impl;
    BodyEntry* body = e->body;
    w.DetachCollider(e);
    c->_entry = nullptr;
    w.ForgetPairs(c);
    if (body) {
        std::erase(body->colliders, e);
        w.RebuildBody(body);
    }
    auto it = std::find_if(w.colliders.begin(), w.colliders.end(),
                           [e](const std::unique_ptr<ColliderEntry>& p) { return p.get() == e; });
    if (it != w.colliders.end()) {
        w.spareColliders.push_back(std::move(*it));
        w.colliders.erase(it);
    }
}

void PhysicsWorld::ColliderChanged(Collider* c) {
    ColliderEntry* e = c->_entry;
    if (!e) return;
    if (e->body) {
        _impl->RebuildBody(e->body);
    } else {
        _impl->DetachCollider(e);
        _impl->AttachStatic(e);
    }
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->_entry) return;
    std::unique_ptr<BodyEntry> owned = _impl->NewBodyEntry();
    owned->rb = rb;
    rb->_entry = owned.get();
    BodyEntry* b = owned.get();
    _impl->bodies.push_back(std::move(owned));
    // Colliders of an enclosing body that now belong to this one leave that body.
    std::vector<BodyEntry*> others;
    _impl->scratchColliders.clear();
    rb->gameObject()->GetComponentsInChildren(_impl->scratchColliders, true);
    for (Collider* c : _impl->scratchColliders)
        if (c->_entry && c->_entry->body && c->_entry->body != b &&
            std::find(others.begin(), others.end(), c->_entry->body) == others.end())
            others.push_back(c->_entry->body);
    _impl->BuildBody(b);
    for (BodyEntry* o : others)
        _impl->RebuildBody(o);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyEntry* b = rb->_entry;
    if (!b) return;
    Impl& w = *_impl;
    w.DetachBody(b);
    rb->_entry = nullptr;
    // Its colliders stay in the world: as statics, or with an enclosing body.
    std::vector<ColliderEntry*>& orphans = w.scratchOrphans;
    orphans.assign(b->colliders.begin(), b->colliders.end());
    for (ColliderEntry* e : orphans)
        e->body = nullptr;
    auto it = std::find_if(w.bodies.begin(), w.bodies.end(),
                           [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
    if (it != w.bodies.end()) {
        w.spareBodies.push_back(std::move(*it));
        w.bodies.erase(it);
    }
    for (ColliderEntry* e : orphans)
        if (e->collider->_entry == e && !e->attached) w.PlaceCollider(e);
}

void PhysicsWorld::BodyChanged(Rigidbody* rb) {
    if (rb->_entry) _impl->RebuildBody(rb->_entry);
}

void PhysicsWorld::AddJoint(CharacterJoint* j) {
    if (j->_entry) return;
    auto owned = std::make_unique<JointEntry>();
    owned->joint = j;
    j->_entry = owned.get();
    _impl->joints.push_back(std::move(owned));
    // A swept body has no Bullet body to hold: rebuild it as an ordinary one first.
    for (Rigidbody* rb : {j->GetComponent<Rigidbody>(), j->connectedBody.Get()})
        if (rb && rb->_entry && rb->_entry->swept) _impl->RebuildBody(rb->_entry);
    _impl->AttachJoint(j->_entry);
}

void PhysicsWorld::RemoveJoint(CharacterJoint* j) {
    JointEntry* e = j->_entry;
    if (!e) return;
    _impl->DetachJoint(e);
    j->_entry = nullptr;
    std::erase_if(_impl->joints, [e](const std::unique_ptr<JointEntry>& p) { return p.get() == e; });
}

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody* rb, bool angular) const {
    const BodyEntry* b = rb->_entry;
    if (b && b->body && !rb->_isKinematic)
        return FromBt(angular ? b->body->getAngularVelocity() : b->body->getLinearVelocity());
    return angular ? rb->_angularVelocity : rb->_velocity;
}

void PhysicsWorld::SetBodyVelocity(Rigidbody* rb, const Vector3& v, bool angular) {
    (angular ? rb->_angularVelocity : rb->_velocity) = v;
    BodyEntry* b = rb->_entry;
    if (!b) return;
    b->sleeping = false;
    if (!b->body || rb->_isKinematic) return;
    if (angular)
        b->body->setAngularVelocity(ToBt(v));
    else
        b->body->setLinearVelocity(ToBt(v));
    b->body->activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody* rb, const Vector3& force, int mode) {
    if (rb->_isKinematic) return;
    auto m = static_cast<ForceMode>(mode);
    float mass = std::max(rb->_mass, 1e-4f);
    BodyEntry* b = rb->_entry;
    if (b && b->body) {
        b->body->activate(true);
        switch (m) {
        case ForceMode::Force:
            b->body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b->body->applyCentralForce(ToBt(force * mass));
            break;
        case ForceMode::Impulse:
            b->body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b->body->applyCentralImpulse(ToBt(force * mass));
            break;
        }
        return;
    }
    // Swept or not yet in the world: forces act over one fixed step.
    float dt = Time::fixedDeltaTime;
    switch (m) {
    case ForceMode::Force:
        rb->_velocity += force * (dt / mass);
        break;
    case ForceMode::Acceleration:
        rb->_velocity += force * dt;
        break;
    case ForceMode::Impulse:
        rb->_velocity += force / mass;
        break;
    case ForceMode::VelocityChange:
        rb->_velocity += force;
        break;
    }
    if (b) b->sleeping = false;
}

void PhysicsWorld::SetBodySleeping(Rigidbody* rb, bool sleeping) {
    BodyEntry* b = rb->_entry;
    if (!b || rb->_isKinematic) return;
    if (!b->body) {
        b->sleeping = sleeping;
        if (sleeping) rb->_velocity = rb->_angularVelocity = Vector3::zero();
        return;
    }
    if (sleeping) {
        b->body->setLinearVelocity(btVector3(0, 0, 0));
        b->body->setAngularVelocity(btVector3(0, 0, 0));
        b->body->setActivationState(ISLAND_SLEEPING);
    } else {
        b->body->activate(true);
    }
}

bool PhysicsWorld::BodySleeping(const Rigidbody* rb) const {
    const BodyEntry* b = rb->_entry;
    if (!b || rb->_isKinematic) return false;
    return b->body ? !b->body->isActive() : b->sleeping;
}

bool PhysicsWorld::BodySwept(const Rigidbody* rb) const {
    return rb->_entry && rb->_entry->swept;
}

bool PhysicsWorld::JointActive(const CharacterJoint* j) const {
    return j->_entry && j->_entry->constraint;
}
