// Poses between the transforms and Bullet: moved statics and kinematic bodies are pushed before
// a step, dynamic bodies written back after it, and layer changes refiltered.
#include "Platform/Physics/PhysicsWorldImpl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Rigidbody.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace {
// Each object's turn is a chain of loads that miss the cache (the object's user pointer, its
// entry, the game object's layer, the transform's version), last touched a whole step ago. Each
// link is asked for a few objects ahead, once the link before it has had time to arrive.
constexpr int kAheadObject = 12, kAheadEntry = 8, kAheadTargets = 4;

// Where a collision object keeps its user pointer, found once by looking (Bullet does not say).
size_t UserPointerOffset() {
    static const size_t offset = [] {
        btCollisionObject probe;
        void* mark = &probe;
        probe.setUserPointer(mark);
        for (size_t k = 0; k + sizeof(void*) <= sizeof(probe); k += alignof(void*)) {
            void* v = nullptr;
            std::memcpy(&v, reinterpret_cast<const char*>(&probe) + k, sizeof v);
            if (v == mark) return k;
        }
        return size_t(0);
    }();
    return offset;
}
} // namespace

// Walks the world's own objects (not every entry: swept bodies have none, and there may
// be far more of them).
void PhysicsWorld::Impl::PushPoses(btScalar saveStep) {
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    const int count = all.size();
    const size_t userAt = UserPointerOffset();
    for (int i = 0; i < count && i < kAheadObject; ++i)
        __builtin_prefetch(reinterpret_cast<const char*>(all[i]) + userAt);
    for (int i = 0; i < count; ++i) {
        if (i + kAheadObject < count)
            __builtin_prefetch(reinterpret_cast<const char*>(all[i + kAheadObject]) + userAt);
        if (i + kAheadEntry < count)
            if (const void* ahead = all[i + kAheadEntry]->getUserPointer()) {
                // The info leads its entry; the fields read below follow within three lines.
                __builtin_prefetch(ahead);
                __builtin_prefetch(static_cast<const char*>(ahead) + 64);
                __builtin_prefetch(static_cast<const char*>(ahead) + 128);
            }
        if (i + kAheadTargets < count)
            if (const auto* ahead =
                    static_cast<const ObjectInfo*>(all[i + kAheadTargets]->getUserPointer())) {
                const ColliderEntry* e = ahead->collider;
                __builtin_prefetch(&(e ? e->gameObject : ahead->owner->gameObject)->layer);
                __builtin_prefetch(e ? e->transform : ahead->owner->transform);
            }
        btCollisionObject* o = all[i];
        auto* info = static_cast<ObjectInfo*>(o->getUserPointer());
        if (ColliderEntry* e = info->collider) {
            if (int layer = e->gameObject->layer; layer != e->layer) RefreshLayer(o, e->layer, layer);
            const Transform* t = e->body ? e->body->transform : e->transform;
            if (e->seen.Unchanged(t)) continue;
            btTransform pose = e->body ? PoseOf(t) * e->local : StaticPose(e);
            e->seen.Mark(t);
            if (SamePose(pose, e->pushed)) continue;
            e->pushed = pose;
            o->setWorldTransform(pose);
            world.updateSingleAabb(o);
            Moved(e->info);
            continue;
        }
        BodyEntry* b = info->owner;
        if (int layer = b->gameObject->layer; layer != b->layer) RefreshLayer(o, b->layer, layer);
        // A kinematic body's last saved pose (Bullet's interpolation pose) is left to the save:
        // a pose pushed early (by a raycast) and found again here is still a move this step.
        if (b->seen.Unchanged(b->transform)) continue;
        btTransform pose = PoseOf(b->transform);
        b->seen.Mark(b->transform);
        if (SamePose(pose, b->written)) {
            // Equal, but kept as read: an unchanged transform hands Bullet this very pose.
            b->written = pose;
            continue;
        }
        // Kinematic bodies follow their transform (Bullet derives their velocity from the
        // move); a dynamic body whose transform was set by game code is teleported.
        b->written = pose;
        b->body->setWorldTransform(pose);
        Moved(b->info);
        if (!b->kinematic) {
            b->body->setInterpolationWorldTransform(pose);
            b->body->activate(true);
        } else {
            WakeKinematic(b);
            // Saved now, while its lines are at hand, rather than in a second walk at the start
            // of Bullet's step (which then passes it over).
            if (saveStep > 0) SaveKinematic(b, saveStep, true);
        }
    }
}

void PhysicsWorld::Impl::WakeKinematic(BodyEntry* b) {
    if (!b->awake) {
        b->awake = true;
        awakeKinematic.push_back(b);
    }
    if (!b->boxStale) {
        b->boxStale = true;
        staleKinematic.push_back(b);
    }
}

namespace {
// Bit for bit, so that a negative zero is not taken for a positive one.
[[maybe_unused]] bool SameBits(const btVector3& a, const btVector3& b) {
    for (int k = 0; k < 3; ++k)
        if (std::bit_cast<uint32_t>(a[k]) != std::bit_cast<uint32_t>(b[k])) return false;
    return true;
}
bool SameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            if (std::bit_cast<uint32_t>(a[r][c]) != std::bit_cast<uint32_t>(b[r][c])) return false;
    return true;
}
} // namespace

// Bullet computes a kinematic body's velocity from its last two saved poses. A body that has not
// moved since a save that already found it at rest would get the very same velocity again, so
// it leaves the list until it moves. A body that only slides (a walker) keeps its orientation:
// the angular part, most of a save's cost, comes out of the same two orientations and step as
// at the last full save and so is that save's value; only the linear part is worked out, with
// Bullet's own expression.
void PhysicsWorld::Impl::World::saveKinematicState(btScalar timeStep) {
    std::vector<BodyEntry*>& awake = impl->awakeKinematic;
    for (size_t k = 0; k < awake.size();) {
        BodyEntry* b = awake[k];
        if (b->savedAt == impl->poseStamp) { // saved by this step's PushPoses
            ++k;
            continue;
        }
        const bool moved = b->info.moved > b->savedAt;
        if (!moved && b->savedAtRest) {
            b->awake = false;
            awake[k] = awake.back();
            awake.pop_back();
            continue;
        }
        impl->SaveKinematic(b, timeStep, moved);
        ++k;
    }
}

void PhysicsWorld::Impl::SaveKinematic(BodyEntry* b, btScalar timeStep, bool moved) {
    btRigidBody* body = b->body.get();
    const btTransform& now = body->getWorldTransform();
    const btTransform& was = body->getInterpolationWorldTransform();
    if (b->spinKnown && timeStep == b->spinStep && SameBits(now.getBasis(), b->spinBasis) &&
        SameBits(was.getBasis(), b->spinBasis)) {
#ifndef NDEBUG
        // Bullet's own save of the same two poses, on a body of its own.
        static btRigidBody probe(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, nullptr));
        probe.setInterpolationWorldTransform(was);
        probe.setWorldTransform(now);
        probe.saveKinematicState(timeStep);
#endif
        const btVector3 linear = (now.getOrigin() - was.getOrigin()) / timeStep;
        body->setLinearVelocity(linear);
        body->setAngularVelocity(b->spin);
        body->setInterpolationLinearVelocity(linear);
        body->setInterpolationAngularVelocity(b->spin);
        body->setInterpolationWorldTransform(now);
        assert(SameBits(probe.getLinearVelocity(), linear) && SameBits(probe.getAngularVelocity(), b->spin) &&
               "a slide's save differs from Bullet's");
    } else {
        b->spinKnown = SameBits(now.getBasis(), was.getBasis());
        body->saveKinematicState(timeStep);
        if (b->spinKnown) {
            b->spinStep = timeStep;
            b->spinBasis = now.getBasis();
            b->spin = body->getAngularVelocity();
        }
    }
    b->savedAtRest = !moved;
    b->savedAt = poseStamp;
}

namespace {
// A lone sphere's or capsule's box as Bullet's shapes work it out, widened by the contact
// threshold as Bullet's box update does. False for other shapes.
bool RoundBox(const ObjectInfo& info, const btTransform& t, btVector3& min, btVector3& max) {
    btVector3 extent;
    if (info.round == ObjectInfo::Round::Sphere) {
        extent = btVector3(info.radius, info.radius, info.radius);
    } else if (info.round == ObjectInfo::Round::Capsule) {
        btVector3 half(info.radius, info.radius, info.radius);
        half[info.upAxis] = info.radius + info.halfHeight;
        const btMatrix3x3 a = t.getBasis().absolute();
        extent = btVector3(half.dot(a[0]), half.dot(a[1]), half.dot(a[2]));
    } else {
        return false;
    }
    const btVector3 reach =
        extent + btVector3(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min = t.getOrigin() - reach;
    max = t.getOrigin() + reach;
    return true;
}
} // namespace

// Bullet updates the box of every active object; statics and triggers are updated by PushPoses
// when they move, so only dynamic bodies that are awake and kinematic bodies that moved remain.
// A moved walker's box goes straight to the broadphase: its shape's dimensions are in its
// info, and its proxy and tree leaf, cold since the last step, are asked for a few ahead.
void PhysicsWorld::Impl::World::updateAabbs() {
    for (BodyEntry* b : impl->dynamicBodies)
        if (b->body->isActive()) updateSingleAabb(b->body.get());
    std::vector<BodyEntry*>& stale = impl->staleKinematic;
    // Each link of entry, body, proxy, leaf is asked for once the one before it has arrived;
    // a short list is done before the answers would come.
    constexpr size_t kBoxAheadEntry = 16, kBoxAheadBody = 12, kBoxAheadProxy = 8, kBoxAheadLeaf = 4,
                     kLongList = 48;
    const size_t n = stale.size(), ahead = n >= kLongList ? n : 0;
    for (size_t k = 0; k < n; ++k) {
        if (k + kBoxAheadEntry < ahead) __builtin_prefetch(stale[k + kBoxAheadEntry]);
        if (k + kBoxAheadBody < ahead) {
            // The pose and the proxy handle sit in the object's first four lines.
            const char* o = reinterpret_cast<const char*>(stale[k + kBoxAheadBody]->body.get());
            for (int line = 0; line < 4; ++line)
                __builtin_prefetch(o + line * 64);
        }
        if (k + kBoxAheadProxy < ahead)
            __builtin_prefetch(stale[k + kBoxAheadProxy]->body->getBroadphaseHandle());
        if (k + kBoxAheadLeaf < ahead)
            if (const auto* next =
                    static_cast<const btDbvtProxy*>(stale[k + kBoxAheadLeaf]->body->getBroadphaseHandle())) {
                __builtin_prefetch(next->leaf);
                __builtin_prefetch(next->links[0]);
                __builtin_prefetch(next->links[1]);
            }
        BodyEntry* b = stale[k];
        b->boxStale = false;
        btRigidBody* body = b->body.get();
        btVector3 min, max;
        btBroadphaseProxy* proxy = body->getBroadphaseHandle();
        // Boxes past Bullet's sanity bound take its own path, which reports them.
        if (proxy && RoundBox(b->info, body->getWorldTransform(), min, max) &&
            (max - min).length2() < btScalar(1e12))
            impl->broadphase.setAabb(proxy, min, max, &impl->dispatcher);
        else
            updateSingleAabb(body);
    }
    stale.clear();
}

void PhysicsWorld::Impl::JoinObject(btCollisionObject* o, ObjectInfo& info, int group, int mask) {
    world.addCollisionObject(o, group, mask);
    info.moved = poseStamp;
    index.Add(o, info, poseStamp);
}

void PhysicsWorld::Impl::JoinBody(BodyEntry* b, int group, int mask) {
    world.addRigidBody(b->body.get(), group, mask);
    b->info.moved = poseStamp;
    index.Add(b->body.get(), b->info, poseStamp);
    if (b->kinematic) {
        b->savedAtRest = false;
        b->savedAt = 0;
        b->spinKnown = false;
        WakeKinematic(b);
    }
}

void PhysicsWorld::Impl::LeaveObject(btCollisionObject* o, ObjectInfo& info) {
    index.Remove(info);
    world.removeCollisionObject(o);
}

void PhysicsWorld::Impl::LeaveBody(BodyEntry* b) {
    index.Remove(b->info);
    if (b->awake) std::erase(awakeKinematic, b);
    if (b->boxStale) std::erase(staleKinematic, b);
    b->awake = b->boxStale = false;
    world.removeRigidBody(b->body.get());
}

void PhysicsWorld::Impl::RefreshLayer(btCollisionObject* o, int& stored, int layer) {
    stored = layer;
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p) return;
    Moved(*static_cast<ObjectInfo*>(o->getUserPointer()));
    p->m_collisionFilterGroup = Group(layer);
    if (p->m_collisionFilterMask != 0) p->m_collisionFilterMask = Mask(layer);
    world.refreshBroadphaseProxy(o);
}

void PhysicsWorld::Impl::RefreshAllFilters() {
    for (auto& e : colliders)
        if (e->object) RefreshLayer(e->object.get(), e->layer, e->layer);
    for (auto& b : bodies)
        if (b->body) RefreshLayer(b->body.get(), b->layer, b->layer);
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyEntry* b : dynamicBodies) {
        if (!b->body->isActive()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        if (SamePose(pose, b->written)) continue;
        b->written = pose;
        b->transform->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        // The transform may round the pose; compare against what it now reports.
        b->written = PoseOf(b->transform);
        b->seen.Mark(b->transform);
        Moved(b->info);
    }
}
