// Base of the collider components: a shape on a game object, solid or a trigger. Colliders
// without a Rigidbody in the object or its parents are static and follow their transforms.
// The shape lives in PhysicsWorld; this class holds only the settings, an opaque entry and,
// for event delivery, the object of the body it moves with.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Vector3.h"

class Rigidbody;
struct ColliderEntry;

// What the world needs to build a shape; sizes are local, before the transform's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1}; // box: full extents
    float radius = 0.5f;   // sphere, capsule
    float height = 2.0f;   // capsule: end to end, caps included
    int direction = 1;     // capsule axis: 0 = X, 1 = Y, 2 = Z
};

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    [[nodiscard]] bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool value);
    [[nodiscard]] Vector3 center() const { return _center; }
    void SetCenter(const Vector3& value);

    // The Rigidbody this collider moves with (own object or a parent), or nullptr when static.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;
    [[nodiscard]] virtual ColliderShape Shape() const = 0;
    // True while the collider is part of the physics world.
    [[nodiscard]] bool inWorld() const { return _entry != nullptr; }

    // Joins the world when the object becomes active, leaves it at once when deactivated.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // A size or kind setting changed: the world rebuilds the shape before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    ColliderEntry* _entry = nullptr;
    // In the world: the object of the body it moves with when that is not its own (a compound
    // child), since callbacks go to both; kept here so delivering an event reads no entry.
    GameObject* _bodyObject = nullptr;
    // Components delivery skips, as they answer no physics callback: this collider when it is
    // exactly one of the engine's collider types, and its body when that is exactly a Rigidbody.
    const Component* _quietBody = nullptr;
    bool _quiet = false;
    // Callbacks (Component::PhysicsCallback bits) that no component delivery would reach
    // answers, learned by delivering them; valid while no component was added anywhere
    // since (GameObject::componentAdds() is still `_silentAt`).
    uint8_t _silent = 0;
    uint64_t _silentAt = 0;
    Vector3 _center{};
    bool _isTrigger = false;
};
