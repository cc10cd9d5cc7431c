// Bare Bullet version of the bench scene: bullets as non-responding dynamic spheres, zombies
// as kinematic capsules, statics and pieces as usual, every object with an explicit filter.
#include "Platform/Physics/BareBulletScene.h"

#include <btBulletDynamicsCommon.h>

// Owns the Bullet world with its shapes and bodies, and the order of the members matters. The
// world is built from pointers to the four members above it and, as destruction runs backwards,
// goes away before them. Shapes are shared by all objects of a kind and are declared before the
// bodies, so they outlive them.
struct BareBulletScene::Impl {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::unique_ptr<btSphereShape> bulletShape;
    std::unique_ptr<btCapsuleShape> zombieShape;
    std::unique_ptr<btBoxShape> staticShape, pieceShape;
    std::vector<std::unique_ptr<btRigidBody>> bullets, zombies, pieces;
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    PhysicsBenchLayout layout;

    // The list owns the body and the returned pointer is borrowed; it stays valid while the list
    // grows, since only the unique_ptr moves. Adding the body to the world is left to the caller,
    // who picks the filter.
    btRigidBody* Add(std::vector<std::unique_ptr<btRigidBody>>& list, btCollisionShape* shape, float mass,
                     const Vector3& at) {
        btVector3 inertia(0, 0, 0);
        // Mass 0 tells Bullet that forces do not move the body, and its inertia must then stay
        // zero.
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(btVector3(at.x, at.y, at.z));
        list.push_back(std::make_unique<btRigidBody>(info));
        return list.back().get();
    }
};

BareBulletScene::BareBulletScene(const PhysicsBenchLayout& layout) : _impl(std::make_unique<Impl>()) {
    Impl& w = *_impl;
    w.layout = layout;
    w.bulletShape = std::make_unique<btSphereShape>(layout.bulletRadius);
    // Bullet measures a capsule's height between the centres of its two end spheres, so both radii
    // come off: height 1.8 with radius 0.3 gives 1.2.
    w.zombieShape =
        std::make_unique<btCapsuleShape>(layout.zombieRadius, layout.zombieHeight - 2 * layout.zombieRadius);
    // btBoxShape takes half extents, so a size of 2 becomes 1.
    const Vector3 s = layout.staticSize * 0.5f, p = layout.pieceSize * 0.5f;
    w.staticShape = std::make_unique<btBoxShape>(btVector3(s.x, s.y, s.z));
    w.pieceShape = std::make_unique<btBoxShape>(btVector3(p.x, p.y, p.z));
    // -1 has every bit set, so each mask accepts every group. Bullets, zombies, statics and pieces
    // get the separate group bits 1, 2, 4 and 8, but the filters alone exclude no pair.
    const int all = -1;
    for (const Vector3& at : layout.bullets) {
        btRigidBody* b = w.Add(w.bullets, w.bulletShape.get(), 0.01f, at);
        // Contacts are still found and can be counted in Step, but they do not push the bullet or
        // what it hits.
        b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        b->setActivationState(DISABLE_DEACTIVATION);
        w.world.addRigidBody(b, 1, all);
        // addRigidBody gives the body the gravity of the world, so clearing it has to come
        // afterwards.
        b->setGravity(btVector3(0, 0, 0));
        b->setLinearVelocity(btVector3(0, 0, layout.bulletSpeed));
    }
    for (const Vector3& at : layout.zombies) {
        btRigidBody* z = w.Add(w.zombies, w.zombieShape.get(), 0, at);
        // Marks the body as moved from outside, which Move does; it must not fall asleep, as a new
        // transform alone would not wake it.
        z->setCollisionFlags(z->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        z->setActivationState(DISABLE_DEACTIVATION);
        w.world.addRigidBody(z, 2, all);
    }
    for (const Vector3& at : layout.statics) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(w.staticShape.get());
        o->getWorldTransform().setOrigin(btVector3(at.x, at.y, at.z));
        w.world.addCollisionObject(o.get(), 4, all);
        w.statics.push_back(std::move(o));
    }
    for (const Vector3& at : layout.pieces)
        w.world.addRigidBody(w.Add(w.pieces, w.pieceShape.get(), 1, at), 8, all);
}

// The bodies are declared after the world and so are destroyed before it. Taking them out first
// keeps the world from holding pointers to freed objects while it shuts down.
BareBulletScene::~BareBulletScene() {
    Impl& w = *_impl;
    for (auto& b : w.bullets)
        w.world.removeRigidBody(b.get());
    for (auto& b : w.zombies)
        w.world.removeRigidBody(b.get());
    for (auto& b : w.pieces)
        w.world.removeRigidBody(b.get());
    for (auto& o : w.statics)
        w.world.removeCollisionObject(o.get());
}

void BareBulletScene::Move(float dt) {
    Impl& w = *_impl;
    const float length = w.layout.roadLength;
    for (auto& z : w.zombies) {
        btTransform t = z->getWorldTransform();
        float nz = t.getOrigin().z() - w.layout.zombieSpeed * dt;
        // Wraps to the far end of the road: with length 100, a zombie at 0.5 that walks 1 gets
        // -0.5 and lands at 99.5. One addition is enough only while a step is shorter than the
        // road.
        if (nz < 0) nz += length;
        t.getOrigin().setZ(nz);
        z->setWorldTransform(t);
    }
    for (auto& b : w.bullets) {
        btTransform t = b->getWorldTransform();
        // Bullets are advanced by the simulation through their velocity; here they are only
        // brought back past the end, so 100.4 on a road of 100 becomes 0.4.
        if (t.getOrigin().z() <= length) continue;
        t.getOrigin().setZ(t.getOrigin().z() - length);
        b->setWorldTransform(t);
        // Bullet keeps a second transform for interpolation; setting both avoids a gap of a whole
        // road length between them.
        b->setInterpolationWorldTransform(t);
    }
}

void BareBulletScene::Step(float dt) {
    Impl& w = *_impl;
    // With 0 substeps Bullet takes a single step of exactly dt, without saving up or interpolating
    // leftover time.
    w.world.stepSimulation(dt, 0, dt);
    int touching = 0;
    // A manifold holds the contact points of one pair and can exist while the shapes are still
    // slightly apart, so only a distance of 0 or less counts. The break counts a pair once:
    // distances 0.02, -0.01 and -0.03 add 1. Pairs of any kind count, including pieces resting on
    // statics.
    for (int i = 0, n = w.dispatcher.getNumManifolds(); i < n; ++i) {
        const btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        for (int k = 0; k < m->getNumContacts(); ++k)
            if (m->getContactPoint(k).getDistance() <= 0) {
                ++touching;
                break;
            }
    }
    _touching = touching;
}
