// Building the world from components: shapes, static colliders, compound bodies (swept or in
// Bullet's world) and joints, and taking them apart again. Entries of removed colliders and
// bodies are kept for reuse so pooled objects going on and off allocate little.
#include "Platform/Physics/PhysicsWorldImpl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/CharacterJoint.h"
#include "Platform/Physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// Smallest radius that holds the shape, for choosing swept bodies and continuous collision.
float BoundingRadius(const ColliderShape& s, const Vector3& scale) {
    float m = std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        // Half the diagonal, which no rotation exceeds. A 1x1x1 box at scale one gives about 0.87,
        // over the 0.5 limit that BuildBody uses for small bodies, while a sphere of radius 0.5
        // just meets it.
        return Vector3::Scale(s.size, scale).magnitude() * 0.5f;
    case ColliderShape::Kind::Sphere:
        return s.radius * m;
    case ColliderShape::Kind::Capsule:
        // Takes the largest scale whatever way the capsule points, so the result can be larger
        // than needed but not too small.
        return std::max(s.radius, s.height * 0.5f) * m;
    }
    return 0;
}

// Builds the Bullet shape with the scale already in it. Mirrored scales count by their size, and
// kMin keeps a flat box or a zero radius from giving a shape without extent. An unknown kind gives
// null.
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
        // The radius follows the larger scale of the two axes across the capsule, its length the
        // scale along it.
        float across = d == 0 ? std::max(a.y, a.z) : (d == 1 ? std::max(a.x, a.z) : std::max(a.x, a.y));
        float r = std::max(s.radius * across, kMin);
        // Bullet's capsule height is the straight part between the cap centres. Height 2 and
        // radius 0.5 at scale one leave 1; height 1 and radius 1 would leave -1, so it is held at
        // 0 and the capsule becomes a sphere.
        float straight = std::max(s.height * along - 2 * r, 0.0f);
        if (d == 0) return std::make_unique<btCapsuleShapeX>(r, straight);
        if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, straight);
        return std::make_unique<btCapsuleShape>(r, straight);
    }
    }
    return nullptr;
}

} // namespace

// Ties a collider to its body, or to none with null, and refreshes what Deliver reads from the
// collider. Set the body through here, or callbacks go on reaching the former body's object.
void PhysicsWorld::Impl::SetBody(ColliderEntry* e, BodyEntry* b) {
    e->body = b;
    GameObject* own = e->collider->gameObject();
    GameObject* bodyObject = b ? b->rb->gameObject() : nullptr;
    // Null when the body sits on the collider's own object: Deliver visits that object anyway and
    // would otherwise call its components twice.
    e->collider->_bodyObject = bodyObject != own ? bodyObject : nullptr;
    // The exact type is compared because a class derived from Rigidbody may answer callbacks and
    // must not be skipped as quiet.
    e->collider->_quietBody = b && typeid(*b->rb) == typeid(Rigidbody) ? b->rb : nullptr;
    e->collider->_silentAt = 0; // delivery reaches other objects now
}

// Set up once the object has its shape and user pointer, before it joins the world.
void PhysicsWorld::Impl::FileObject(btCollisionObject* o, ObjectInfo& info) {
    const btCollisionShape* shape = o->getCollisionShape();
    // For a body that uses its lone shape directly, ColliderOf looks in the body's children, so
    // that list must be filled before this call. A compound has no single collider, and its
    // trigger pairs are tested shape by shape.
    info.single = shape->isCompound() ? nullptr : ColliderOf(o, 0);
    info.singleId = info.single ? static_cast<uint32_t>(info.single->GetInstanceID()) : 0;
    info.round = ObjectInfo::Round::No;
    if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        info.round = ObjectInfo::Round::Sphere;
        info.radius = static_cast<const btSphereShape*>(shape)->getRadius();
    } else if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        // Bullet's X and Z capsules derive from btCapsuleShape and share its type number, so the
        // cast holds for the three directions and the up axis tells them apart. The half height
        // leaves out the caps.
        auto* cap = static_cast<const btCapsuleShape*>(shape);
        info.round = ObjectInfo::Round::Capsule;
        info.radius = cap->getRadius();
        info.upAxis = cap->getUpAxis();
        info.halfHeight = cap->getHalfHeight();
    }
}

// Keeps the entry's shape if it was made from the same values at the same scale, else replaces it.
// Replacing frees the old shape, so no object in the world may still point at it.
void PhysicsWorld::Impl::MakeShapeFor(ColliderEntry* e, const ColliderShape& s, const Vector3& scale) {
    const ColliderShape& m = e->madeFrom;
    if (e->shape && m.kind == s.kind && m.size == s.size && m.radius == s.radius && m.height == s.height &&
        m.direction == s.direction && e->madeAtScale == scale)
        return;
    e->shape = MakeShape(s, scale);
    e->madeFrom = s;
    e->madeAtScale = scale;
}

// Hands out a spare entry reset to its defaults, except for its shape and the two values that
// describe it. Those three must stay together, since MakeShapeFor trusts them to decide whether
// the shape can be reused.
std::unique_ptr<ColliderEntry> PhysicsWorld::Impl::NewColliderEntry() {
    if (spareColliders.empty()) return std::make_unique<ColliderEntry>();
    std::unique_ptr<ColliderEntry> e = std::move(spareColliders.back());
    spareColliders.pop_back();
    // Taken out before the reset below, which would free it.
    std::unique_ptr<btConvexShape> shape = std::move(e->shape);
    const ColliderShape madeFrom = e->madeFrom;
    const Vector3 madeAtScale = e->madeAtScale;
    *e = ColliderEntry{};
    e->shape = std::move(shape);
    e->madeFrom = madeFrom;
    e->madeAtScale = madeAtScale;
    return e;
}

// Hands out a spare entry reset to its defaults but with its three lists' memory kept, so that
// filling them again need not allocate.
std::unique_ptr<BodyEntry> PhysicsWorld::Impl::NewBodyEntry() {
    if (spareBodies.empty()) return std::make_unique<BodyEntry>();
    std::unique_ptr<BodyEntry> b = std::move(spareBodies.back());
    spareBodies.pop_back();
    std::vector<ColliderEntry*> ownColliders = std::move(b->colliders);
    std::vector<ColliderEntry*> children = std::move(b->children);
    std::vector<JointEntry*> bodyJoints = std::move(b->joints);
    // The old pointers belong to the entry's former use and must go; clearing drops them and keeps
    // the capacity.
    ownColliders.clear();
    children.clear();
    bodyJoints.clear();
    *b = BodyEntry{};
    b->colliders = std::move(ownColliders);
    b->children = std::move(children);
    b->joints = std::move(bodyJoints);
    return b;
}

// Gives a collider without a body its own object in the world. The entry must be detached, and the
// object is complete, with shape, info and pose, before it joins.
void PhysicsWorld::Impl::AttachStatic(ColliderEntry* e) {
    Collider* c = e->collider;
    Transform* t = c->transform();
    SetBody(e, nullptr);
    MakeShapeFor(e, c->Shape(), t->lossyScale());
    e->layer = c->gameObject()->layer;
    e->center = c->center();
    // No owner, no body and not dynamic: PairFilter then drops pairs of two such colliders,
    // trigger or not.
    e->info = ObjectInfo{nullptr, e, false, false, c->isTrigger()};
    e->object = std::make_unique<btCollisionObject>();
    e->object->setCollisionShape(e->shape.get());
    e->object->setUserPointer(&e->info);
    // Overlaps are still found, but the solver does not push anything away from a trigger.
    if (c->isTrigger())
        e->object->setCollisionFlags(e->object->getCollisionFlags() |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // StaticPose reads the entry's center, so that has to be set first.
    e->pushed = StaticPose(e);
    e->seen = {};
    e->object->setWorldTransform(e->pushed);
    // Sleeping statics skip the per-step box update; PushPoses updates them when moved.
    e->object->setActivationState(ISLAND_SLEEPING);
    FileObject(e->object.get(), e->info);
    JoinObject(e->object.get(), e->info, Group(e->layer), Mask(e->layer));
    e->attached = true;
}

// The scale moves the centre but is not part of the pose, as MakeShape has already put it into the
// shape.
btTransform PhysicsWorld::Impl::StaticPose(const ColliderEntry* e) const {
    const Transform* t = e->transform;
    Vector3 p = t->TransformPoint(e->center);
    return btTransform(ToBt(t->rotation()), ToBt(p));
}

// Takes the collider's own object out of the world, if it has one. A solid collider of a body has
// none, and for it just the marks are reset; its body's compound is taken apart by DetachBody.
void PhysicsWorld::Impl::DetachCollider(ColliderEntry* e) {
    if (e->object) {
        // The world holds a plain pointer to the object, so it leaves before it is freed.
        LeaveObject(e->object.get(), e->info);
        e->object.reset();
    }
    // The shape stays: nothing in the world points at it now, and it is reused if unchanged.
    e->childIndex = -1;
    // The body link is left as it is: BuildBody reads it to find the previous owner.
    e->attached = false;
}

// Walks up from the collider's own object to the nearest Rigidbody that is registered. One without
// an entry is passed over, so the collider falls to a body further up, or to none and becomes
// static.
Rigidbody* PhysicsWorld::Impl::OwnerOf(const Collider* c) {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->_entry) return rb;
    return nullptr;
}

// A body is rebuilt as a whole for one new collider, because its compound, its inertia and the
// choice of sweeping it depend on the full set.
void PhysicsWorld::Impl::PlaceCollider(ColliderEntry* e) {
    if (Rigidbody* rb = OwnerOf(e->collider)) {
        RebuildBody(rb->_entry);
    } else {
        AttachStatic(e);
    }
}

// Collects the body's colliders, works out their poses relative to it, then either files it as
// swept or gives it a Bullet body. The entry must hold no Bullet body, compound or joints at this
// point, which is why RebuildBody detaches first.
void PhysicsWorld::Impl::BuildBody(BodyEntry* b) {
    Rigidbody* rb = b->rb;
    Transform* t = rb->transform();
    b->layer = rb->gameObject()->layer;
    b->kinematic = rb->_isKinematic;
    // Counts the ancestors: 0 for a root, 1 for its child. It orders dynamicBodies.
    b->depth = 0;
    for (Transform* p = t->parent(); p; p = p->parent())
        ++b->depth;

    // Every registered collider in the subtree whose nearest body is this one.
    // Inactive ones included: a body is rebuilt while its object is being deactivated, and
    // colliders not yet told then must still be found (registered means enabled).
    scratchColliders.clear();
    rb->gameObject()->GetComponentsInChildren(scratchColliders, true);
    std::vector<ColliderEntry*>& before = scratchBefore;
    // The old list is kept to find colliders that no longer belong to this body.
    before.assign(b->colliders.begin(), b->colliders.end());
    b->colliders.clear();
    for (Collider* c : scratchColliders) {
        if (!c->_entry || OwnerOf(c) != rb) continue;
        ColliderEntry* e = c->_entry;
        BodyEntry* previousOwner = e->body;
        if (e->attached) DetachCollider(e);
        // Without this the former owner would detach the collider again when it is next taken
        // apart.
        if (previousOwner && previousOwner != b) {
            auto& list = previousOwner->colliders;
            list.erase(std::remove(list.begin(), list.end(), e), list.end());
        }
        SetBody(e, b);
        b->colliders.push_back(e);
    }
    for (ColliderEntry* e : before)
        if (e->body == b && std::find(b->colliders.begin(), b->colliders.end(), e) == b->colliders.end()) {
            // A collider that was ours and was not found again turns static. One that another body
            // has taken meanwhile no longer points here and is left alone.
            SetBody(e, nullptr);
            if (!e->attached) AttachStatic(e);
        }

    btTransform pose = PoseOf(t);
    btTransform inverse = pose.inverse();
    bool allTriggers = true;
    // Stands for no colliders at all; the continuous collision setup below tests for it.
    float smallest = 1e30f;
    for (ColliderEntry* e : b->colliders) {
        Collider* c = e->collider;
        Transform* ct = c->transform();
        // Stays true for a body without colliders, which is how such a body can be swept.
        allTriggers = allTriggers && c->isTrigger();
        smallest = std::min(smallest, BoundingRadius(c->Shape(), ct->lossyScale()));
        MakeShapeFor(e, c->Shape(), ct->lossyScale());
        // A negative radius marks a shape that is not a sphere.
        e->sphereRadius = e->shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE
                              ? static_cast<const btSphereShape*>(e->shape.get())->getRadius()
                              : -1.0f;
        e->layer = c->gameObject()->layer;
        // At the origin the local pose is exactly the identity, free of rounding, and a lone solid
        // shape can then stand in for the compound.
        e->atOrigin = c->gameObject() == rb->gameObject() && c->center() == Vector3::zero();
        e->local = e->atOrigin
                       ? btTransform::getIdentity()
                       : inverse * btTransform(ToBt(ct->rotation()), ToBt(ct->TransformPoint(c->center())));
    }
    constexpr float kSweptRadius = 0.5f;
    // A jointed body needs a Bullet body for the constraint, whatever its colliders.
    bool jointed = false;
    // Joints not yet attached count too: this body must get its Bullet body now for AttachJoint to
    // succeed at the end.
    for (auto& j : joints)
        jointed = jointed || j->joint->gameObject() == rb->gameObject() || j->joint->connectedBody == rb;
    // A lone trigger of radius 0.2 is swept in any mode. Two such triggers are swept in Swept mode
    // and get a Bullet body otherwise, and a single solid collider rules sweeping out.
    b->swept = !jointed && allTriggers &&
               (rb->_mode == CollisionDetectionMode::Swept || b->colliders.empty() ||
                (b->colliders.size() == 1 && smallest <= kSweptRadius));
    b->info = ObjectInfo{b, nullptr, true, !rb->_isKinematic, false};
    b->written = pose;
    b->seen = {};

    // Swept bodies get no Bullet body here, so VelocityOf falls back on the velocity kept in the
    // Rigidbody.
    if (b->swept) {
        for (ColliderEntry* e : b->colliders) {
            e->info = ObjectInfo{b, e, true, false, true};
            e->attached = true;
        }
        AddSwept(b);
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
            e->seen = {};
            e->object->setWorldTransform(e->pushed);
            FileObject(e->object.get(), e->info);
            JoinObject(e->object.get(), e->info, Group(e->layer), Mask(e->layer));
        } else {
            // The child index and the place in children must match: ColliderOf and ForEachShape
            // use Bullet's index to look up the collider.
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
        // A lone shape away from the origin stays in the compound, which carries its offset.
        // ColliderOf tells the two cases apart by comparing the object's shape with the compound.
        if (b->children[0]->atOrigin) shape = b->children[0]->shape.get();
    }
    // Bullet treats mass 0 as immovable, so a dynamic body given 0 or less gets a tiny mass
    // instead.
    float mass = rb->_isKinematic ? 0.0f : std::max(rb->_mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (mass > 0 && solids > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    // There is no motion state, so the body takes its starting pose from here.
    info.m_startWorldTransform = pose;
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&b->info);
    if (rb->_isKinematic) {
        b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        b->body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // DetachBody stored these, so a moving body keeps its motion through a rebuild.
        b->body->setLinearVelocity(ToBt(rb->_velocity));
        b->body->setAngularVelocity(ToBt(rb->_angularVelocity));
        // Bullet damping is the fraction lost per second; drag is a rate.
        b->body->setDamping(1 - std::exp(-std::max(rb->_drag, 0.0f)),
                            1 - std::exp(-std::max(rb->_angularDrag, 0.0f)));
        // Continuous collision for fast small bodies: Bullet sweeps a sphere when a step
        // moves the body further than the threshold.
        if (smallest < 1e30f &&
            (rb->_mode == CollisionDetectionMode::Continuous || smallest <= kSweptRadius)) {
            // With a smallest radius of 0.2, a step longer than 0.1 is swept with a sphere of
            // 0.16.
            b->body->setCcdMotionThreshold(smallest * 0.5f);
            b->body->setCcdSweptSphereRadius(smallest * 0.8f);
        }
    }
    if (solids == 0) {
        // Only triggers: the body carries no shape of its own and collides with nothing.
        b->body->setCollisionFlags(b->body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    FileObject(b->body.get(), b->info);
    // Mask 0 makes PairFilter refuse every pair of a body without solids; its triggers have joined
    // with masks of their own.
    JoinBody(b, Group(b->layer), solids ? Mask(b->layer) : 0);
    if (!rb->_isKinematic) {
        if (!rb->_useGravity) {
            // Bullet gives a body the world's gravity when it is added, so zeroing it has to come
            // after JoinBody. The flag keeps later changes of the world's gravity away from it.
            b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b->body->setGravity(btVector3(0, 0, 0));
        }
        // Goes in before the first deeper body: depth 1 into 0, 1, 2 lands before the 2. Parents
        // thus come ahead of their children.
        auto pos = std::find_if(dynamicBodies.begin(), dynamicBodies.end(),
                                [&](const BodyEntry* o) { return o->depth > b->depth; });
        dynamicBodies.insert(pos, b);
    }
    // Joints that DetachBody took apart, or that were waiting for this body, can be made now.
    AttachPendingJoints();
}

// Undoes BuildBody from the outside in: constraints, then the body, then the compound it points
// at, then the colliders' objects. The collider list itself stays, as BuildBody compares against
// it.
void PhysicsWorld::Impl::DetachBody(BodyEntry* b) {
    // DetachJoint erases from b->joints: walk a copy, or every other joint is skipped and
    // its constraint outlives this body.
    std::vector<JointEntry*> jointsOfBody = std::move(b->joints);
    for (JointEntry* j : jointsOfBody)
        DetachJoint(j);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    b->joints.clear();
    Rigidbody* rb = b->rb;
    if (b->body) {
        if (!rb->_isKinematic) {
            // Must be read before the body is freed.
            rb->_velocity = FromBt(b->body->getLinearVelocity());
            rb->_angularVelocity = FromBt(b->body->getAngularVelocity());
        }
        LeaveBody(b);
        b->body.reset();
    }
    b->compound.reset();
    for (ColliderEntry* e : b->colliders)
        DetachCollider(e);
    b->children.clear();
    std::erase(dynamicBodies, b);
    RemoveSwept(b);
    b->swept = false;
}

// Velocities are carried over in the Rigidbody, and joints return through AttachPendingJoints.
void PhysicsWorld::Impl::RebuildBody(BodyEntry* b) {
    DetachBody(b);
    BuildBody(b);
}

// Makes the constraint if both ends have Bullet bodies. Otherwise the joint is left without one,
// and AttachPendingJoints tries again after a later build.
void PhysicsWorld::Impl::AttachJoint(JointEntry* j) {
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
    // The helper must not be parallel to the axis, or the cross product vanishes. Axis X takes
    // helper Y, giving z (0,0,1) and y (0,1,0); axis Y takes helper Z.
    btVector3 helper = std::fabs(ax.y) < 0.9f ? btVector3(0, 1, 0) : btVector3(0, 0, 1);
    btVector3 z = x.cross(helper).normalized();
    btVector3 y = z.cross(x);
    // The constructor takes rows, so the three axes end up as columns.
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    btTransform frameA(basis, ToBt(cj->anchor));
    // Taken from the current poses, so the joint starts without error. With a at (0,1,0), b at the
    // origin, neither rotated, and a zero anchor, frame B sits at (0,1,0).
    btTransform frameB = b->body->getWorldTransform().inverse() * a->body->getWorldTransform() * frameA;
    j->constraint = std::make_unique<btConeTwistConstraint>(*a->body, *b->body, frameA, frameB);
    j->constraint->setLimit(cj->swing1Limit * SIMD_RADS_PER_DEG, cj->swing2Limit * SIMD_RADS_PER_DEG,
                            cj->twistLimit * SIMD_RADS_PER_DEG);
    // The second argument turns off collision between the two linked bodies.
    world.addConstraint(j->constraint.get(), true);
    j->a = a;
    j->b = b;
    // Both bodies list the joint, so that detaching either one also removes the constraint.
    a->joints.push_back(j);
    b->joints.push_back(j);
}

// Does nothing for a joint that is not attached. The entry stays in joints, so it can be attached
// again.
void PhysicsWorld::Impl::DetachJoint(JointEntry* j) {
    if (!j->constraint) return;
    // The world holds a plain pointer to the constraint, so it is removed before it is freed.
    world.removeConstraint(j->constraint.get());
    j->constraint.reset();
    for (BodyEntry* b : {j->a, j->b})
        if (b && b != nullptr) std::erase(b->joints, j);
    j->a = j->b = nullptr;
}

void PhysicsWorld::Impl::AttachPendingJoints() {
    for (auto& j : joints)
        if (!j->constraint) AttachJoint(j.get());
}
