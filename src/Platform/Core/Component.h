// Base of every component. Lifecycle callbacks run in the engine's frame order:
// Awake once (first time the object is active), OnEnable/OnDisable on each activation change,
// Start once before the first Update, Update/FixedUpdate/LateUpdate while active and enabled,
// OnDestroy once when destroyed (only if awoken). Never call Component::Update and friends
// from an override: the base bodies take the component off the per-frame lists.
#pragma once

#include "Platform/Core/Fwd.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Routine.h"

#include <string_view>
#include <vector>

class Component : public Object {
public:
    Component();
    ~Component() override;

    [[nodiscard]] GameObject* gameObject() const { return _gameObject; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    [[nodiscard]] bool isActiveAndEnabled() const;
    [[nodiscard]] bool CompareTag(std::string_view tag) const;

    template <class T> [[nodiscard]] T* GetComponent() const;
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> [[nodiscard]] T* GetComponentInParent() const;

    // Starts a routine owned by this component; it runs to its first wait at once. It stops
    // when the object is deactivated or destroyed, or when stopped explicitly.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Named entry points for SendMessage (host callbacks arrive this way). Return true when
    // the method name is one this component answers.
    virtual bool OnMessage(std::string_view method, std::string_view text);

    // Lifecycle callbacks (see the file comment for when they run).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update();
    virtual void FixedUpdate();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Physics callbacks, raised after the physics step on both objects of a pair.
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}

protected:
    // For component types that never use Update/FixedUpdate/LateUpdate: keeps them off the
    // per-frame lists from the start. Call from the constructor.
    void SkipFrameCallbacks() { _noUpdate = _noFixed = _noLate = true; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enabledCalled = false; // OnEnable delivered and OnDisable not yet
    bool _startQueued = false;
    // Positions in the engine's per-frame lists; -1 when not listed. A list drops a
    // component the first time the base callback runs (the type does not override it).
    int _updateSlot = -1;
    int _fixedSlot = -1;
    int _lateSlot = -1;
    bool _noUpdate = false, _noFixed = false, _noLate = false;
    int _routineCount = 0;
};

#include "Platform/Core/GameObject.h"

template <class T> T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return _gameObject->GetComponentInParent<T>();
}
