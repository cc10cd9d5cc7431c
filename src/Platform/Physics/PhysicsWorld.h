// The physics world: an engine system that owns the Bullet world (inside the .cpp), keeps it
// in step with the colliders, bodies and joints of active objects, and after each step raises
// trigger and collision callbacks. Components reach it through Engine::System<PhysicsWorld>().
#pragma once

#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Physics/RaycastHit.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Collider;
class Rigidbody;
class CharacterJoint;

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete; // one world per engine
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Pushes moved static and kinematic poses, steps once, writes dynamic bodies back, moves
    // swept bodies, then raises the step's trigger and collision callbacks.
    void FixedStep(float dt) override;
    // After a scene's objects are gone: what the world kept for reuse goes back to the heap.
    void EndOfFrame() override;

    [[nodiscard]] Vector3 gravity() const { return _gravity; }
    void SetGravity(const Vector3& value);

    [[nodiscard]] int NameToLayer(std::string_view name) const;
    [[nodiscard]] std::string LayerToName(int layer) const;
    // Layer names live in the shared Layers table; this names layers 0..n-1 in order (empty
    // names skipped) and leaves the others as they are.
    void SetLayerNames(const std::vector<std::string>& names);
    void IgnoreLayerCollision(int a, int b, bool ignore);
    [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const;

    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                 RaycastHit& hit);

    // Counters for tests and benchmarks.
    [[nodiscard]] int worldObjectCount() const;    // objects in the broadphase
    [[nodiscard]] int broadphasePairCount() const; // overlapping bounding-box pairs
    [[nodiscard]] int sweptBodyCount() const;
    [[nodiscard]] int contactPairCount() const; // collider pairs touching after the last step
    // The swept index: objects filed as resting and as moving, and builds of the resting grid.
    [[nodiscard]] int restingIndexCount() const;
    [[nodiscard]] int movingIndexCount() const;
    [[nodiscard]] int restingIndexBuilds() const;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterJoint;

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void ColliderChanged(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    void BodyChanged(Rigidbody* rb);
    void AddJoint(CharacterJoint* j);
    void RemoveJoint(CharacterJoint* j);

    Vector3 BodyVelocity(const Rigidbody* rb, bool angular) const;
    void SetBodyVelocity(Rigidbody* rb, const Vector3& v, bool angular);
    void AddBodyForce(Rigidbody* rb, const Vector3& force, int mode);
    void SetBodySleeping(Rigidbody* rb, bool sleeping);
    [[nodiscard]] bool BodySleeping(const Rigidbody* rb) const;
    [[nodiscard]] bool BodySwept(const Rigidbody* rb) const;
    [[nodiscard]] bool JointActive(const CharacterJoint* j) const;

    std::unique_ptr<Impl> _impl;
    uint64_t _unloadsSeen = 0;
    Vector3 _gravity{0, -9.81f, 0};
};
