// Rigidbody settings; the body itself lives in the physics world. Values set while the body
// is out of the world are kept here and applied when it joins.
#include "Platform/Physics/Rigidbody.h"

#include "Platform/Core/Engine.h"
#include "Platform/Physics/PhysicsWorld.h"

namespace {
// Holds a body's settings and kept velocities, and passes changes to the physics world while
// _entry is set. Setters store the value first and then notify the world; velocity and force calls
// go straight to the world, or fall back to the kept fields when there is no entry or no world.
// The lookup can give null, so its callers test the result.
PhysicsWorld* World() {
    return Engine::Exists() ? Engine::Current().FindSystem<PhysicsWorld>() : nullptr;
}
} // namespace

Rigidbody::Rigidbody() {
    SkipFrameCallbacks();
}

// Looks the world up through World() because a body may outlive the engine, where OnDisable's
// direct Engine::Current() would not do.
Rigidbody::~Rigidbody() {
    if (_entry)
        if (auto* w = World()) w->RemoveBody(this);
}

void Rigidbody::OnEnable() {
    Engine::Current().System<PhysicsWorld>().AddBody(this);
}

void Rigidbody::OnDisable() {
    if (_entry) Engine::Current().System<PhysicsWorld>().RemoveBody(this);
}

// Call after the field is stored: BodyChanged receives only the body, not the new value.
void Rigidbody::SettingsChanged() {
    if (_entry) Engine::Current().System<PhysicsWorld>().BodyChanged(this);
}

void Rigidbody::SetMass(float value) {
    if (_mass == value) return;
    _mass = value;
    SettingsChanged();
}
void Rigidbody::SetDrag(float value) {
    if (_drag == value) return;
    _drag = value;
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float value) {
    if (_angularDrag == value) return;
    _angularDrag = value;
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool value) {
    if (_useGravity == value) return;
    _useGravity = value;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool value) {
    if (_isKinematic == value) return;
    _isKinematic = value;
    SettingsChanged();
}
void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode value) {
    if (_mode == value) return;
    _mode = value;
    SettingsChanged();
}

Vector3 Rigidbody::velocity() const {
    // The flag picks the velocity: false for linear, true for angular.
    auto* w = _entry ? World() : nullptr;
    return w ? w->BodyVelocity(this, false) : _velocity;
}
void Rigidbody::SetVelocity(const Vector3& value) {
    if (auto* w = _entry ? World() : nullptr)
        w->SetBodyVelocity(this, value, false);
    else
        _velocity = value;
}
Vector3 Rigidbody::angularVelocity() const {
    auto* w = _entry ? World() : nullptr;
    return w ? w->BodyVelocity(this, true) : _angularVelocity;
}
void Rigidbody::SetAngularVelocity(const Vector3& value) {
    if (auto* w = _entry ? World() : nullptr)
        w->SetBodyVelocity(this, value, true);
    else
        _angularVelocity = value;
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (auto* w = _entry ? World() : nullptr) {
        // The mode crosses as its number, Force 0 to VelocityChange 3, so reordering ForceMode
        // changes what the world receives.
        w->AddBodyForce(this, force, static_cast<int>(mode));
        return;
    }
    // Out of the world: only the instant modes mean anything, applied to the kept velocity.
    float m = _mass > 1e-4f ? _mass : 1e-4f;
    // With mass 2, an impulse of 6 adds 3; the 1e-4 floor keeps a zero mass from dividing by zero.
    // Force and Acceleration match neither test and are dropped.
    if (mode == ForceMode::Impulse) _velocity += force / m;
    if (mode == ForceMode::VelocityChange) _velocity += force;
}

void Rigidbody::Sleep() {
    // Without an entry the request is dropped, not remembered for joining.
    if (auto* w = _entry ? World() : nullptr) w->SetBodySleeping(this, true);
}
void Rigidbody::WakeUp() {
    if (auto* w = _entry ? World() : nullptr) w->SetBodySleeping(this, false);
}
bool Rigidbody::IsSleeping() const {
    auto* w = _entry ? World() : nullptr;
    return w && w->BodySleeping(this);
}
bool Rigidbody::isSwept() const {
    auto* w = _entry ? World() : nullptr;
    return w && w->BodySwept(this);
}
