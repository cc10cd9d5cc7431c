// Shared pieces of the physics tests: a recording component and object builders.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/CapsuleCollider.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"

#include <functional>
#include <string>
#include <vector>

// Appends "enter Other", "exit Other", "hit Other" for every physics callback it receives.
class Recorder : public Component {
public:
    std::vector<std::string> events;
    // Optional hook for acting from inside a trigger callback. It runs after the event is
    // recorded, so it already finds its own entry in the list.
    std::function<void(Collider*)> onEnter;
    // Copy of the latest collision, overwritten by each new one.
    Collision lastCollision;

    void OnTriggerEnter(Collider* other) override {
        events.push_back("enter " + other->gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider* other) override { events.push_back("exit " + other->gameObject()->name); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("hit " + c.gameObject()->name);
        lastCollision = c;
    }
};

// Without a Rigidbody the box acts as a static collider; AddBody turns it into a moving or
// kinematic one.
inline GameObject* MakeBox(const std::string& name, Vector3 pos, Vector3 size, bool trigger = false) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    go->AddComponent<Recorder>();
    return go;
}

inline GameObject* MakeSphere(const std::string& name, Vector3 pos, float radius, bool trigger) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(pos);
    auto* s = go->AddComponent<SphereCollider>();
    s->SetRadius(radius);
    s->SetIsTrigger(trigger);
    go->AddComponent<Recorder>();
    return go;
}

// Gravity is off unless asked for, so a body's velocity changes only through what the test does to
// it.
inline Rigidbody* AddBody(GameObject* go, bool kinematic, bool gravity = false) {
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetIsKinematic(kinematic);
    rb->SetUseGravity(gravity);
    return rb;
}

// Returns the live list, not a copy, so a kept reference shows later events too. The object must
// carry a Recorder, as those from MakeBox and MakeSphere do, because the lookup is dereferenced
// unchecked.
inline std::vector<std::string>& EventsOf(GameObject* go) {
    return go->GetComponent<Recorder>()->events;
}
