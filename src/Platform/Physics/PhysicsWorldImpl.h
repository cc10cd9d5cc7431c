// Inside of the physics world, shared by its source files in this folder and by nothing else:
// the entries standing for colliders, bodies and joints, and PhysicsWorld::Impl, which owns the
// Bullet world. Building, pose sync, the swept step and events each have a source file of their own.
#pragma once

#include "Platform/Core/Quaternion.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Transform.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/SweptIndex.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

class CharacterJoint;
class GameObject;
class Rigidbody;

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform PoseOf(const Transform* t) {
    return btTransform(ToBt(t->rotation()), ToBt(t->position()));
}
inline bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && a.getRotation() == b.getRotation();
}

struct BodyEntry;
struct ColliderEntry;

// The version a transform had when PushPoses last read a pose from it: while it is unchanged,
// nothing on the path from the root moved it (any change marks it), and the pose is not read.
struct PoseSeen {
    uint32_t version = 0;
    bool valid = false;
    [[nodiscard]] bool Unchanged(const Transform* t) const { return valid && t->version() == version; }
    void Mark(const Transform* t) {
        version = t->version();
        valid = true;
    }
};

// What a collision object in the world stands for (its user pointer).
struct ObjectInfo {
    BodyEntry* owner = nullptr;        // body the object moves with
    ColliderEntry* collider = nullptr; // own-object colliders; nullptr for compound bodies
    bool hasBody = false;
    bool dynamic = false;
    bool trigger = false;
    // Fixed while the object is in the world, filed by Impl::FileObject for the swept index:
    // the collider a single-shape object stands for, and a sphere's or capsule's dimensions.
    enum class Round : uint8_t { No, Sphere, Capsule } round = Round::No;
    int upAxis = 1;
    float radius = 0, halfHeight = 0;
    Collider* single = nullptr;
    uint32_t singleId = 0;
    // The world's pose stamp when the object's pose last changed (see Impl::poseStamp), and
    // its place among the swept index's members (-1: not filed).
    uint32_t moved = 0;
    int32_t member = -1;
};

// Entries keep what PushPoses and event delivery read each step next to the object's info (its
// user pointer), so a step touches few of their cache lines.
struct ColliderEntry {
    ObjectInfo info;
    GameObject* gameObject = nullptr; // the collider's, fixed
    Transform* transform = nullptr;
    Vector3 center; // static colliders: as attached (a change re-attaches)
    int layer = 0;
    btTransform pushed = btTransform::getIdentity();
    PoseSeen seen;             // of the transform the pose comes from (the body's for a body's trigger)
    BodyEntry* body = nullptr; // set through Impl::SetBody, which keeps the collider's _bodyObject
    btTransform local = btTransform::getIdentity(); // relative to the body's pose
    Collider* collider = nullptr;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object; // static colliders and triggers of non-swept bodies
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
    ObjectInfo info;
    GameObject* gameObject = nullptr; // the Rigidbody's, fixed
    Transform* transform = nullptr;
    btTransform written = btTransform::getIdentity(); // last pose written to or pushed from the transform
    PoseSeen seen;
    int layer = 0;
    bool kinematic = false; // as built (a change rebuilds)
    std::unique_ptr<btRigidBody> body;
    Rigidbody* rb = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<ColliderEntry*> colliders; // every collider moving with this body
    std::vector<ColliderEntry*> children;  // compound child index -> collider
    std::vector<JointEntry*> joints;
    int depth = 0;
    int sweptSlot = -1; // index in Impl::sweptBodies while swept
    bool swept = false;
    bool sleeping = false; // swept bodies only
    // Kinematic bodies in Bullet's world: whether they are on the lists of bodies whose
    // velocity must be saved and whose box must be updated in the coming step, the stamp of the
    // last save, and whether that save saw the body where the save before it had left it.
    bool awake = false;
    bool boxStale = false;
    bool savedAtRest = false;
    uint32_t savedAt = 0;
    // The last full save whose two poses had the very same orientation: its step, orientation and
    // the angular velocity Bullet worked out from them. A later save with that orientation on
    // both sides and the same step would work out that very value again (see saveKinematicState).
    bool spinKnown = false;
    btScalar spinStep = 0;
    btMatrix3x3 spinBasis = btMatrix3x3::getIdentity();
    btVector3 spin{0, 0, 0};
};

// A swept body as the swept step reads it, in one flat list: the step walks this and the bodies'
// transforms instead of their entries. Settings are copied (changing one rebuilds the body), so
// is the velocity (every write syncs it); pose and layer are read live.
struct SweptBody {
    BodyEntry* entry = nullptr;
    Transform* transform = nullptr;
    GameObject* gameObject = nullptr;
    // The usual bullet, a lone sphere collider at the body's origin (nullptr for other bodies),
    // with its instance id and scaled radius.
    Collider* sphere = nullptr;
    uint32_t sphereId = 0;
    float radius = 0;
    Vector3 from; // where the last step left the body
    // Copies of the Rigidbody's velocity and the entry's sleeping flag, refreshed by every write
    // (Impl::SyncSwept), so the step reads the Rigidbody only when a velocity changes or spins it.
    Vector3 velocity;
    bool sleeping = false;
    bool spinning = false; // angular velocity not zero
    bool kinematic = false;
    bool useGravity = false;
    bool drag = false;
};

// One swept body's move in this step, from MoveSwept to SweepBody.
struct SweptMove {
    btVector3 p0, p1; // the body's origin before and after
    int layer = 0;
    bool moved = false;
};

struct PhysicsWorld::Impl {
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    struct Pair {
        uint64_t key;
        Collider* a; // lower instance id
        Collider* b;
        int32_t manifold; // solid pairs: index in the dispatcher's manifolds, this step only; else -1
        bool trigger;
        bool operator<(const Pair& o) const { return key < o.key; }
    };
    // A step's events are mostly trigger enters and exits: the contact data of collision
    // enters sits in a list of its own, so the event list stays small.
    struct Event {
        enum class Kind : uint8_t { TriggerEnter, TriggerExit, CollisionEnter } kind;
        uint32_t contact; // CollisionEnter: index in contacts
        Collider* rawA;   // valid until the first callback; delivery goes through a and b
        Collider* rawB;
        Ref<Collider> a, b; // taken by PrepareEvents
    };
    struct Contact {
        Vector3 relativeVelocity; // b's minus a's
        ContactPoint points[Collision::kMaxContacts];
        int count = 0;
    };

    // Trigger pairs never reach Bullet's narrowphase: they need a yes or no, not contact
    // points, and a deep overlap (a captive inside its column) costs a full EPA every step.
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl;
        Dispatcher(btCollisionConfiguration* c, Impl* owner) : btCollisionDispatcher(c), impl(owner) {
            setNearCallback(&Near);
        }
        static void Near(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    };

    // Bullet's world walks every object each step to save kinematic velocities and update boxes;
    // this one visits only the bodies that can have moved (see PushPoses).
    struct World : btDiscreteDynamicsWorld {
        Impl* impl;
        World(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c,
              Impl* owner)
            : btDiscreteDynamicsWorld(d, b, s, c), impl(owner) {}
        void saveKinematicState(btScalar timeStep) override;
        void updateAabbs() override;
    };

    // Bullet's default pools hold 4,096 contact manifolds and as many pair algorithms, about
    // 4 MB written page by page when a world is made (some 2.5 ms, a few percent of a short
    // headless level); a level has a few hundred solid pairs at most, and any past the pools
    // come from Bullet's allocator (the free lists of BulletMemory) instead.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 512;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    Dispatcher dispatcher{&config, this};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config, this};
    PairFilter filter;

    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<JointEntry>> joints;
    std::vector<BodyEntry*> dynamicBodies; // parents before children, for writing poses back
    std::vector<SweptBody> sweptBodies;
    SweptIndex index; // the world's boxes for the swept queries
    // Kinematic bodies whose velocity Bullet must save this step (they moved, or have not yet
    // been saved at rest), and those whose box must be updated (they moved).
    std::vector<BodyEntry*> awakeKinematic, staleKinematic;
    // Counts steps: poses set before a step's collision pass carry its stamp, poses set after
    // it the next one. A trigger pair whose two sides carry stamps no later than its last test
    // has not moved since, and its answer stands.
    uint32_t poseStamp = 1;

    std::vector<Pair> pairs, previous;
    std::vector<Event> events;
    std::vector<Contact> contacts;
    std::vector<Collider*> scratchColliders;
    std::vector<ColliderEntry*> scratchBefore;
    std::vector<ColliderEntry*> scratchOrphans;
    // Entries of removed colliders and bodies, kept with their shapes and list capacity so a
    // pooled object going on and off allocates nothing.
    std::vector<std::unique_ptr<ColliderEntry>> spareColliders;
    std::vector<std::unique_ptr<BodyEntry>> spareBodies;

    uint32_t collides[Physics::kLayerCount];
    bool dispatching = false;
    uint32_t removals = 0; // colliders taken out of the world so far

    Impl();
    // Between levels: the spare entries, the solver's scratch arrays and Bullet's free blocks,
    // each grown to the busiest level so far, go back to the heap; the next level grows them
    // to its own size during its load.
    void GiveBack();

    [[nodiscard]] int Group(int layer) const { return static_cast<int>(1u << (layer & 31)); }
    [[nodiscard]] int Mask(int layer) const { return static_cast<int>(collides[layer & 31]); }

    // Building (PhysicsWorldBuild.cpp).
    static void SetBody(ColliderEntry* e, BodyEntry* b);
    static void FileObject(btCollisionObject* o, ObjectInfo& info);
    static void MakeShapeFor(ColliderEntry* e, const ColliderShape& s, const Vector3& scale);
    std::unique_ptr<ColliderEntry> NewColliderEntry();
    std::unique_ptr<BodyEntry> NewBodyEntry();
    void AttachStatic(ColliderEntry* e);
    [[nodiscard]] btTransform StaticPose(const ColliderEntry* e) const;
    void DetachCollider(ColliderEntry* e);
    [[nodiscard]] static Rigidbody* OwnerOf(const Collider* c);
    void PlaceCollider(ColliderEntry* e);
    void BuildBody(BodyEntry* b);
    // Takes the body out of the world (joints first: they point at it), keeping its velocity.
    void DetachBody(BodyEntry* b);
    void RebuildBody(BodyEntry* b);
    void AttachJoint(JointEntry* j);
    void DetachJoint(JointEntry* j);
    void AttachPendingJoints();

    // Poses between transforms and Bullet (PhysicsWorldSync.cpp).
    // With `saveStep`, the step about to run: kinematic bodies pushed here are saved at once
    // (see SaveKinematic); raycasts push without it and leave the save to the step.
    void PushPoses(btScalar saveStep = 0);
    // Bullet's kinematic save (velocity from the last saved pose to this one) for one body.
    void SaveKinematic(BodyEntry* b, btScalar timeStep, bool moved);
    // An object's pose or filter changed: the index and trigger pairs learn of it.
    void Moved(ObjectInfo& info) {
        info.moved = poseStamp;
        index.Moved(info, poseStamp);
    }
    void WakeKinematic(BodyEntry* b);
    // Joining and leaving Bullet's world, filed in the index as they go.
    void JoinObject(btCollisionObject* o, ObjectInfo& info, int group, int mask);
    void JoinBody(BodyEntry* b, int group, int mask);
    void LeaveObject(btCollisionObject* o, ObjectInfo& info);
    void LeaveBody(BodyEntry* b);
    void RefreshLayer(btCollisionObject* o, int& stored, int layer);
    void RefreshAllFilters();
    void WriteBack();

    // The swept step (PhysicsWorldSwept.cpp).
    void AddSwept(BodyEntry* b);
    void RemoveSwept(BodyEntry* b);
    // Debug builds: asserts that every swept body's copies match its Rigidbody.
    void CheckSweptCopies() const;
    // After game code set a swept body's velocity or sleep: its slot takes the new values.
    void SyncSwept(const BodyEntry* b);
    void StepSwept(float dt, const Vector3& gravity);
    void MoveSwept(SweptBody& s, SweptMove& m, float dt, const Vector3& gravity);
    void SweepBody(const SweptBody& s, const SweptMove& m);
    void SweepHit(const SweptIndex::Box& hit, ColliderEntry* e, const btTransform& cFrom,
                  const btTransform& cTo, bool moved);

    // Pairs, events and callbacks (PhysicsWorldEvents.cpp).
    [[nodiscard]] static Collider* ColliderOf(const btCollisionObject* o, int childIndex);
    void TriggerPair(const btCollisionObject* o0, const btCollisionObject* o1);
    void CollectManifolds();
    [[nodiscard]] static Vector3 VelocityOf(const Collider* c);
    void MakeEvents();
    void FillContacts(const Pair& p, Contact& c);
    void ForgetPairs(const Collider* c);
    [[nodiscard]] static bool Quiet(const Collider* self, const Component* c);
    // Colliders whose objects have no component answering a callback (learned by Deliver):
    // a pair's event of that kind is not made when both sides are silent.
    [[nodiscard]] static bool Silent(const Collider* c, Component::PhysicsCallback kind);
    static void MarkSilent(Collider* c, Component::PhysicsCallback kind);
    [[nodiscard]] static bool Unheard(const Pair& p, Component::PhysicsCallback kind) {
        return Silent(p.a, kind) && Silent(p.b, kind);
    }
    template <class Fn>
    static bool Deliver(Collider* self, Collider* other, Component::PhysicsCallback kind, Fn&& call);
    void PrepareEvents();
    void Dispatch();

    void AddPair(Collider* x, Collider* y, int32_t manifold, bool trigger) {
        AddPair(x, static_cast<uint32_t>(x->GetInstanceID()), y, static_cast<uint32_t>(y->GetInstanceID()),
                manifold, trigger);
    }
    // With the instance ids at hand (the swept step keeps them), so neither collider is read.
    void AddPair(Collider* x, uint32_t ix, Collider* y, uint32_t iy, int32_t manifold, bool trigger) {
        if (ix > iy) {
            std::swap(ix, iy);
            std::swap(x, y);
        }
        pairs.push_back(Pair{(uint64_t(ix) << 32) | iy, x, y, manifold, trigger});
    }
};
