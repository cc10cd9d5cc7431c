// Pairs, events and callbacks: the collider pairs touching after a step (trigger pairs answered
// by the dispatcher's near callback, solid ones from Bullet's manifolds, swept ones from the
// swept step) are compared with the previous step's and delivered as enters and exits.
#include "Platform/Physics/PhysicsWorldImpl.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/ShapeTests.h"

#include <algorithm>

bool PhysicsWorld::Impl::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                             btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* a = static_cast<ObjectInfo*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
    auto* b = static_cast<ObjectInfo*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
    if (!a || !b) return false;
    if (a->owner && a->owner == b->owner) return false;
    // A trigger pair needs a body on one side; a solid pair needs a dynamic one, since
    // kinematic and static solids neither push each other nor raise callbacks.
    if (a->trigger || b->trigger) return a->hasBody || b->hasBody;
    return a->dynamic || b->dynamic;
}

void PhysicsWorld::Impl::Dispatcher::Near(btBroadphasePair& pair, btCollisionDispatcher& d,
                                          const btDispatcherInfo& info) {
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
    if (!d.needsCollision(o0, o1)) return;
    // The pair keeps the stamp of its last shape test and whether it found an overlap. Neither
    // side moved since (a dynamic body may move inside the step, so it always counts as moved):
    // the answer stands, and a pair of lone shapes is added again without the test.
    Impl& w = *static_cast<Dispatcher&>(d).impl;
    const auto memo = reinterpret_cast<uintptr_t>(pair.m_internalInfo1);
    const auto tested = static_cast<uint32_t>(memo >> 1);
    const bool overlapped = memo & 1;
    if (memo != 0 && !i0->dynamic && !i1->dynamic && i0->moved <= tested && i1->moved <= tested) {
        if (!overlapped) return;
        if (i0->single && i1->single) {
            w.AddPair(i0->single, i0->singleId, i1->single, i1->singleId, -1, true);
            return;
        }
    }
    const size_t before = w.pairs.size();
    w.TriggerPair(o0, o1);
    pair.m_internalInfo1 =
        reinterpret_cast<void*>((uintptr_t(w.poseStamp) << 1) | uintptr_t(w.pairs.size() > before));
}

namespace {

// The shapes of a world object with the collider each stands for.
template <class Fn> void ForEachShape(const btCollisionObject* o, Fn&& fn) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (!shape->isCompound()) {
        if (Collider* c = PhysicsWorld::Impl::ColliderOf(o, 0))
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

} // namespace

// Every pair of colliders that overlap, as the swept step reports them: a limb whose two
// colliders enter a zone one after the other gets an enter for each, and no exit between.
void PhysicsWorld::Impl::TriggerPair(const btCollisionObject* o0, const btCollisionObject* o1) {
    ForEachShape(o0, [&](const btConvexShape* s0, const btTransform& t0, Collider* c0) {
        ForEachShape(o1, [&](const btConvexShape* s1, const btTransform& t1, Collider* c1) {
            if (c0 != c1 && ShapeTests::Overlap(s0, t0, s1, t1)) AddPair(c0, c1, -1, true);
        });
    });
}

Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) {
    auto* info = static_cast<const ObjectInfo*>(o->getUserPointer());
    if (!info) return nullptr;
    if (info->collider) return info->collider->collider;
    if (info->owner && o->getCollisionShape() != info->owner->compound.get())
        return info->owner->children.empty() ? nullptr : info->owner->children[0]->collider;
    if (!info->owner || childIndex < 0 || size_t(childIndex) >= info->owner->children.size()) return nullptr;
    return info->owner->children[size_t(childIndex)]->collider;
}

void PhysicsWorld::Impl::CollectManifolds() {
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
        if (a && b && a != b) AddPair(a, b, trigger ? -1 : i, trigger);
    }
}

Vector3 PhysicsWorld::Impl::VelocityOf(const Collider* c) {
    ColliderEntry* e = c->_entry;
    if (!e || !e->body) return {};
    if (e->body->body) return FromBt(e->body->body->getLinearVelocity());
    return e->body->rb->_velocity;
}

namespace {
// Swept pairs come out of a step nearly in key order (bodies are swept in the order they
// joined, mostly the order of their ids), a pair or two a place or two off: an insertion sort
// finishes them in one pass. Pairs found in Bullet's order come in runs that interleave, where
// insertion would move most of the list: past a few moves it hands over to std::sort.
void SortPairs(std::vector<PhysicsWorld::Impl::Pair>& pairs) {
    size_t budget = pairs.size() / 16 + 8;
    for (size_t i = 1; i < pairs.size(); ++i) {
        if (!(pairs[i] < pairs[i - 1])) continue;
        const PhysicsWorld::Impl::Pair p = pairs[i];
        size_t j = i;
        for (; j > 0 && p < pairs[j - 1] && budget > 0; --j, --budget)
            pairs[j] = pairs[j - 1];
        pairs[j] = p;
        if (budget == 0) {
            std::sort(pairs.begin(), pairs.end());
            return;
        }
    }
}
} // namespace

void PhysicsWorld::Impl::MakeEvents() {
    SortPairs(pairs);
    pairs.erase(
        std::unique(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.key == y.key; }),
        pairs.end());
    events.clear();
    contacts.clear();
    size_t i = 0, k = 0;
    while (i < pairs.size() || k < previous.size()) {
        if (k == previous.size() || (i < pairs.size() && pairs[i].key < previous[k].key)) {
            const Pair& p = pairs[i++];
            if (p.trigger) {
                if (!Unheard(p, Component::kTriggerEnter))
                    events.push_back(Event{Event::Kind::TriggerEnter, 0, p.a, p.b, {}, {}});
            } else if (!Unheard(p, Component::kCollisionEnter)) {
                events.push_back(Event{
                    Event::Kind::CollisionEnter, static_cast<uint32_t>(contacts.size()), p.a, p.b, {}, {}});
                FillContacts(p, contacts.emplace_back());
            }
        } else if (i == pairs.size() || previous[k].key < pairs[i].key) {
            const Pair& p = previous[k++];
            if (p.trigger && !Unheard(p, Component::kTriggerExit))
                events.push_back(Event{Event::Kind::TriggerExit, 0, p.a, p.b, {}, {}});
        } else {
            ++i;
            ++k;
        }
    }
    std::swap(pairs, previous);
    pairs.clear();
    for (Pair& p : previous)
        p.manifold = -1; // manifolds are only valid during this step
}

void PhysicsWorld::Impl::FillContacts(const Pair& p, Contact& c) {
    c.relativeVelocity = VelocityOf(p.b) - VelocityOf(p.a);
    if (p.manifold < 0) return;
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(p.manifold);
    bool aIsBody0 =
        ColliderOf(m->getBody0(), m->getNumContacts() ? m->getContactPoint(0).m_index0 : -1) == p.a;
    for (int k = 0; k < m->getNumContacts() && c.count < Collision::kMaxContacts; ++k) {
        const btManifoldPoint& pt = m->getContactPoint(k);
        // Seen from a: the point on b and the normal from b towards a.
        Vector3 n = FromBt(pt.m_normalWorldOnB);
        c.points[c.count++] = aIsBody0 ? ContactPoint{FromBt(pt.getPositionWorldOnB()), n, pt.getDistance()}
                                       : ContactPoint{FromBt(pt.getPositionWorldOnA()), -n, pt.getDistance()};
    }
}

void PhysicsWorld::Impl::ForgetPairs(const Collider* c) {
    std::erase_if(previous, [c](const Pair& p) { return p.a == c || p.b == c; });
}

// Engine components that answer no physics callback: calling them would do nothing, so
// delivery does not even read them.
bool PhysicsWorld::Impl::Quiet(const Collider* self, const Component* c) {
    return (c == self && self->_quiet) || c == self->_quietBody;
}

bool PhysicsWorld::Impl::Silent(const Collider* c, Component::PhysicsCallback kind) {
    return (c->_silent & kind) && c->_silentAt == GameObject::componentAdds();
}

void PhysicsWorld::Impl::MarkSilent(Collider* c, Component::PhysicsCallback kind) {
    const uint64_t now = GameObject::componentAdds();
    if (c->_silentAt != now) {
        c->_silent = 0;
        c->_silentAt = now;
    }
    c->_silent |= kind;
}

template <class Fn>
bool PhysicsWorld::Impl::Deliver(Collider* self, Collider* other, Component::PhysicsCallback kind,
                                 Fn&& call) {
    GameObject* targets[2] = {self->gameObject(), nullptr};
    if (self->_entry) targets[1] = self->_bodyObject;
    // Whether a component may answer this callback now or once enabled; if none does, the
    // collider's events of this kind are not even made until a component is added somewhere.
    bool heard = false;
    for (GameObject* go : targets) {
        if (!go) continue;
        // From 1: index 0 is the Transform, which answers no physics callback.
        for (size_t i = 1; i < go->components().size(); ++i) {
            Component* c = go->components()[i];
            if (Quiet(self, c) || !c->MayAnswer(kind)) continue;
            if (!c->IsAlive() || !c->isActiveAndEnabled()) {
                heard = true;
                continue;
            }
            call(c);
            heard = heard || c->MayAnswer(kind);
            // A callback that deactivated or destroyed either side ends the pair's delivery.
            if (!self->inWorld() || !other->inWorld()) return false;
        }
    }
    if (!heard) MarkSilent(self, kind);
    return true;
}

// Delivering an event chases pointers: the collider, its entry and object, the object's list of
// components and each component, and with hundreds of events nearly every link misses the cache.
// Before the first callback every collider in the list is alive (a collider leaving the world
// takes its pairs along), so the chase is made here first, one link for all events at a time,
// with prefetches: the misses then overlap instead of coming one after another. The handles
// delivery falls back on once a collider leaves the world are taken on the way.
void PhysicsWorld::Impl::PrepareEvents() {
    for (const Event& ev : events) {
        __builtin_prefetch(ev.rawA);
        __builtin_prefetch(ev.rawB);
    }
    for (Event& ev : events) {
        ev.a = ev.rawA;
        ev.b = ev.rawB;
        for (const Collider* c : {ev.rawA, ev.rawB}) {
            // The whole object: its component list and its active flags sit on different lines.
            const char* go = reinterpret_cast<const char*>(c->gameObject());
            for (size_t at = 0; at < sizeof(GameObject); at += 64)
                __builtin_prefetch(go + at);
        }
    }
    for (const Event& ev : events)
        for (const Collider* c : {ev.rawA, ev.rawB})
            __builtin_prefetch(c->gameObject()->components().data());
    for (const Event& ev : events)
        for (const Collider* c : {ev.rawA, ev.rawB}) {
            const std::vector<Component*>& list = c->gameObject()->components();
            for (size_t i = 1; i < list.size(); ++i)
                if (!Quiet(c, list[i])) __builtin_prefetch(list[i]);
        }
}

void PhysicsWorld::Impl::Dispatch() {
    PrepareEvents();
    dispatching = true;
    const uint32_t removalsBefore = removals;
    for (size_t n = 0; n < events.size(); ++n) {
        Event& ev = events[n];
        Collider* a = ev.rawA;
        Collider* b = ev.rawB;
        // Until a callback takes a collider out of the world every collider of the list is alive
        // and in it (destroying one takes it out first); from then on the handles tell.
        if (removals != removalsBefore) {
            a = ev.a.Get();
            b = ev.b.Get();
            if (!a || !b || !a->inWorld() || !b->inWorld()) continue;
        }
        switch (ev.kind) {
        case Event::Kind::TriggerEnter:
            if (Deliver(a, b, Component::kTriggerEnter, [b](Component* c) { c->OnTriggerEnter(b); }))
                Deliver(b, a, Component::kTriggerEnter, [a](Component* c) { c->OnTriggerEnter(a); });
            break;
        case Event::Kind::TriggerExit:
            if (Deliver(a, b, Component::kTriggerExit, [b](Component* c) { c->OnTriggerExit(b); }))
                Deliver(b, a, Component::kTriggerExit, [a](Component* c) { c->OnTriggerExit(a); });
            break;
        case Event::Kind::CollisionEnter: {
            const Contact& ct = contacts[ev.contact];
            Collision forA;
            forA.collider = b;
            forA.rigidbody = b->attachedRigidbody();
            forA.relativeVelocity = ct.relativeVelocity;
            forA.contactCount = ct.count;
            Collision forB = forA;
            forB.collider = a;
            forB.rigidbody = a->attachedRigidbody();
            forB.relativeVelocity = -ct.relativeVelocity;
            for (int k = 0; k < ct.count; ++k) {
                forA.contacts[k] = ct.points[k];
                forB.contacts[k] =
                    ContactPoint{ct.points[k].point, -ct.points[k].normal, ct.points[k].separation};
            }
            if (Deliver(a, b, Component::kCollisionEnter,
                        [&forA](Component* c) { c->OnCollisionEnter(forA); }))
                Deliver(b, a, Component::kCollisionEnter,
                        [&forB](Component* c) { c->OnCollisionEnter(forB); });
            break;
        }
        }
    }
    events.clear();
    dispatching = false;
}
