// The physics world's public face: construction, the step's order, gravity, layers, raycasts,
// counters and what components ask of it. Bullet lives in this folder and nowhere else; the
// parts of the step are in PhysicsWorldBuild/Sync/Swept/Events.cpp (see PhysicsWorldImpl.h).
#include "Platform/Physics/PhysicsWorld.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Time.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/BulletMemory.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/CharacterJoint.h"
#include "Platform/Physics/PhysicsWorldImpl.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Resources/Layers.h"

#include <algorithm>
#include <memory>
#include <typeinfo>

PhysicsWorld::Impl::Impl() {
    (void)BulletMemory::Pooled(); // links the free lists in wherever there is a world
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // A moving box is given room ahead of it (twice its half size along its motion), so a walker
    // re-files its box in the broadphase tree every few steps instead of every step.
    broadphase.setVelocityPrediction(2);
    // Static objects are moved (and their boxes updated) only when their transform moved.
    world.setForceUpdateAllAabbs(false);
    pairs.reserve(1024);
    previous.reserve(1024);
    events.reserve(256);
    contacts.reserve(64);
    dynamicBodies.reserve(256); // a column breaking adds its pieces mid-run
    std::fill(std::begin(collides), std::end(collides), 0xffffffffu);
}

void PhysicsWorld::Impl::GiveBack() {
    spareColliders.clear();
    spareBodies.clear();
    // The solver keeps nothing from one step to the next but its arrays' room; the world
    // holds it by address, which a new solver in the same place keeps.
    std::destroy_at(&solver);
    std::construct_at(&solver);
    BulletMemory::Trim();
}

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
        c->collider->_bodyObject = nullptr;
    }
}

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    // 1. Game code moved statics and kinematic bodies during FixedUpdate: the world follows.
    w.PushPoses(dt);
    // 2. One step of exactly dt (no sub-stepping: the engine already runs fixed steps). Trigger
    //    pairs are found during it.
    w.pairs.clear();
    w.world.stepSimulation(dt, 0, dt);
    ++w.poseStamp; // poses set from here on are seen by the next step's collision pass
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

void PhysicsWorld::EndOfFrame() {
    const uint64_t unloads = Engine::Current().scenesUnloaded();
    if (unloads == _unloadsSeen) return;
    _unloadsSeen = unloads;
    _impl->GiveBack();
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
int PhysicsWorld::restingIndexCount() const {
    return static_cast<int>(_impl->index.restingCount());
}
int PhysicsWorld::movingIndexCount() const {
    return static_cast<int>(_impl->index.movingCount());
}
int PhysicsWorld::restingIndexBuilds() const {
    return static_cast<int>(_impl->index.restingBuilds());
}

// --- registration from the components -------------------------------------------------

void PhysicsWorld::AddCollider(Collider* c) {
    if (c->_entry) {
        // Left unplaced when its body went while its object was going inactive (see RemoveBody),
        // and enabled again before it was disabled.
        if (!c->_entry->attached) _impl->PlaceCollider(c->_entry);
        return;
    }
    std::unique_ptr<ColliderEntry> owned = _impl->NewColliderEntry();
    owned->collider = c;
    c->_quiet = typeid(*c) == typeid(BoxCollider) || typeid(*c) == typeid(SphereCollider) ||
                typeid(*c) == typeid(CapsuleCollider);
    owned->gameObject = c->gameObject();
    owned->transform = c->transform();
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
    c->_bodyObject = nullptr;
    ++w.removals;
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
    owned->gameObject = rb->gameObject();
    owned->transform = rb->transform();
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
        Impl::SetBody(e, nullptr);
    auto it = std::find_if(w.bodies.begin(), w.bodies.end(),
                           [b](const std::unique_ptr<BodyEntry>& p) { return p.get() == b; });
    if (it != w.bodies.end()) {
        w.spareBodies.push_back(std::move(*it));
        w.bodies.erase(it);
    }
    // An orphan whose object is going inactive is disabled next in the same pass: filing it as a
    // static first would cost a world object for nothing. Components are disabled in their order
    // on the object, so this must not depend on whether the body or the collider comes first.
    for (ColliderEntry* e : orphans)
        if (e->collider->_entry == e && !e->attached && e->collider->gameObject()->activeInHierarchy())
            w.PlaceCollider(e);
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
    _impl->SyncSwept(b);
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
    if (b) {
        b->sleeping = false;
        _impl->SyncSwept(b);
    }
}

void PhysicsWorld::SetBodySleeping(Rigidbody* rb, bool sleeping) {
    BodyEntry* b = rb->_entry;
    if (!b || rb->_isKinematic) return;
    if (!b->body) {
        b->sleeping = sleeping;
        if (sleeping) rb->_velocity = rb->_angularVelocity = Vector3::zero();
        _impl->SyncSwept(b);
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
