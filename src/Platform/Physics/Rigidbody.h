// A body the physics step moves (dynamic) or that follows its transform and pushes others
// (kinematic). Colliders on the object and its children form its shape. Small trigger-only
// bodies (bullets) are swept instead of living in the broadphase; see docs/physics.md.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Vector3.h"

struct BodyEntry;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Discrete: one overlap test per step. Continuous: swept collision for solid dynamic bodies.
// Swept: a trigger-only body moved by a sweep against the world (automatic for small ones).
enum class CollisionDetectionMode { Discrete, Continuous, Swept };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    [[nodiscard]] float mass() const { return _mass; }
    void SetMass(float value);
    [[nodiscard]] float drag() const { return _drag; }
    void SetDrag(float value);
    [[nodiscard]] float angularDrag() const { return _angularDrag; }
    void SetAngularDrag(float value);
    [[nodiscard]] bool useGravity() const { return _useGravity; }
    void SetUseGravity(bool value);
    [[nodiscard]] bool isKinematic() const { return _isKinematic; }
    void SetIsKinematic(bool value);
    [[nodiscard]] CollisionDetectionMode collisionDetectionMode() const { return _mode; }
    void SetCollisionDetectionMode(CollisionDetectionMode value);

    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    [[nodiscard]] Vector3 angularVelocity() const; // radians per second
    void SetAngularVelocity(const Vector3& value);

    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;
    // True while the world moves this body by a sweep rather than through the broadphase.
    [[nodiscard]] bool isSwept() const;
    [[nodiscard]] bool inWorld() const { return _entry != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void SettingsChanged(); // mass, kinematic, mode: the world rebuilds the body

    BodyEntry* _entry = nullptr;
    Vector3 _velocity{}; // kept while not in the world, and for swept bodies
    Vector3 _angularVelocity{};
    float _mass = 1;
    float _drag = 0;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    CollisionDetectionMode _mode = CollisionDetectionMode::Discrete;
};
