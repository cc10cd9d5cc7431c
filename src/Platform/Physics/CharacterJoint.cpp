// Joint settings; the constraint is made by the world once both bodies are in it, and
// removed whenever either body leaves.
#include "Platform/Physics/CharacterJoint.h"

#include "Platform/Core/Engine.h"
#include "Platform/Physics/PhysicsWorld.h"

CharacterJoint::CharacterJoint() {
    SkipFrameCallbacks();
}

CharacterJoint::~CharacterJoint() {
    if (_entry && Engine::Exists())
        if (auto* w = Engine::Current().FindSystem<PhysicsWorld>()) w->RemoveJoint(this);
}

void CharacterJoint::OnEnable() {
    Engine::Current().System<PhysicsWorld>().AddJoint(this);
}

void CharacterJoint::OnDisable() {
    if (_entry) Engine::Current().System<PhysicsWorld>().RemoveJoint(this);
}

bool CharacterJoint::isActive() const {
    auto* w = Engine::Exists() ? Engine::Current().FindSystem<PhysicsWorld>() : nullptr;
    return w && w->JointActive(this);
}
