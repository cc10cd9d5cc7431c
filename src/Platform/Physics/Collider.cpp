// Collider settings and their hand-off to the physics world; the shapes themselves are built
// there. Size setters rebuild the shape at once so the next step sees the new size.
#include "Platform/Physics/Collider.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"

#include <algorithm>

Collider::Collider() {
    SkipFrameCallbacks();
}

Collider::~Collider() {
    // The entry is null if the collider never joined or if the world's destructor already cut it.
    // Engine and world are still checked here, since a collider can be destroyed after either is
    // gone.
    if (_entry && Engine::Exists())
        if (auto* w = Engine::Current().FindSystem<PhysicsWorld>()) w->RemoveCollider(this);
}

void Collider::OnEnable() {
    Engine::Current().System<PhysicsWorld>().AddCollider(this);
}

void Collider::OnDisable() {
    if (_entry) Engine::Current().System<PhysicsWorld>().RemoveCollider(this);
}

// Outside the world there is nothing to rebuild: the setting is just stored and used when the
// collider is next added. Inside it, a collider with a body has that whole body rebuilt, while a
// static one is detached and attached again.
void Collider::ShapeChanged() {
    if (_entry) Engine::Current().System<PhysicsWorld>().ColliderChanged(this);
}

void Collider::SetIsTrigger(bool value) {
    // Setting an equal value returns early, as in the other setters, because a rebuild is costly.
    if (_isTrigger == value) return;
    _isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& value) {
    if (_center == value) return;
    _center = value;
    ShapeChanged();
}

// The search starts at the collider's own object and climbs, so the nearest active and enabled
// body wins. A disabled Rigidbody is passed over: with one on the parent and an enabled one on the
// grandparent, the grandparent's is returned.
Rigidbody* Collider::attachedRigidbody() const {
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void BoxCollider::SetSize(const Vector3& value) {
    if (_size == value) return;
    _size = value;
    ShapeChanged();
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.size = _size;
    return s;
}

void SphereCollider::SetRadius(float value) {
    if (_radius == value) return;
    // Negative sizes become 0, so Shape() does not report a negative radius.
    _radius = std::max(value, 0.0f);
    ShapeChanged();
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = _radius;
    return s;
}

void CapsuleCollider::SetRadius(float value) {
    if (_radius == value) return;
    _radius = std::max(value, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    if (_height == value) return;
    _height = std::max(value, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int value) {
    if (_direction == value) return;
    // Out-of-range axes go to the nearest valid one: 5 becomes 2 (Z) and -1 becomes 0 (X).
    _direction = std::clamp(value, 0, 2);
    ShapeChanged();
}

// Radius and height are passed on as set; neither setter adjusts one to fit the other.
ColliderShape CapsuleCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = _radius;
    s.height = _height;
    s.direction = _direction;
    return s;
}
