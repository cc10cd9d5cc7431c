// The Physics facade: forwards to the active engine's world, so settings live as long as the
// engine and a new engine starts from defaults.
#include "Platform/Physics/Physics.h"

#include "Platform/Core/Engine.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/PhysicsWorld.h"

namespace {
PhysicsWorld& World() {
    return Engine::Current().System<PhysicsWorld>();
}
} // namespace

Vector3 Physics::gravity() {
    return World().gravity();
}
void Physics::SetGravity(const Vector3& value) {
    World().SetGravity(value);
}
int Physics::NameToLayer(std::string_view name) {
    return World().NameToLayer(name);
}
std::string Physics::LayerToName(int layer) {
    return World().LayerToName(layer);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      RaycastHit& hit) {
    return World().Raycast(origin, direction, maxDistance, layerMask, hit);
}

GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}
