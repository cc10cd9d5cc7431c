// Poses between the transforms and Bullet: moved statics and kinematic bodies are pushed before
// a step, dynamic bodies written back after it, and layer changes refiltered.
#include "Platform/Physics/PhysicsWorldImpl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Rigidbody.h"

// Walks the world's own objects (not every entry: swept bodies have none, and there may
// be far more of them).
void PhysicsWorld::Impl::PushPoses() {
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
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
            continue;
        }
        BodyEntry* b = info->owner;
        if (int layer = b->gameObject->layer; layer != b->layer) RefreshLayer(o, b->layer, layer);
        if (b->seen.Unchanged(b->transform)) {
            if (b->kinematic) b->body->setInterpolationWorldTransform(b->written);
            continue;
        }
        btTransform pose = PoseOf(b->transform);
        b->seen.Mark(b->transform);
        if (SamePose(pose, b->written)) {
            // Equal, but kept as read: an unchanged transform hands Bullet this very pose.
            b->written = pose;
            if (b->kinematic) b->body->setInterpolationWorldTransform(pose);
            continue;
        }
        // Kinematic bodies follow their transform (Bullet derives their velocity from the
        // move); a dynamic body whose transform was set by game code is teleported.
        b->written = pose;
        b->body->setWorldTransform(pose);
        if (!b->kinematic) {
            b->body->setInterpolationWorldTransform(pose);
            b->body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::RefreshLayer(btCollisionObject* o, int& stored, int layer) {
    stored = layer;
    btBroadphaseProxy* p = o->getBroadphaseHandle();
    if (!p) return;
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
    }
}
