// Base of every component. Lifecycle callbacks run in the engine's frame order:
// Awake once (first time the object is active), OnEnable/OnDisable on each activation change,
// Start once before the first Update, Update/FixedUpdate/LateUpdate while active and enabled,
// OnDestroy once when destroyed (only if awoken). Never call Component::Update and friends
// from an override: the base bodies take the component off the per-frame lists.
#pragma once

#include "Platform/Core/Fwd.h"
#include "Platform/Core/Object.h"
#include "Platform/Core/Routine.h"

#include <cstdint>
#include <string_view>
#include <vector>

class Component : public Object {
public:
    Component();
    ~Component() override;

    // Components come from size-class slabs: components of one type sit side by side, so
    // the per-frame walks touch few cache lines.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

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

    // Physics callbacks, raised after the physics step on both objects of a pair. The base
    // bodies note that the type does not answer them: delivery skips it from then on, and
    // learns which colliders nobody listens to (never call them from an override).
    virtual void OnTriggerEnter(Collider* /*other*/) { _unanswered |= kTriggerEnter; }
    virtual void OnTriggerExit(Collider* /*other*/) { _unanswered |= kTriggerExit; }
    virtual void OnCollisionEnter(const Collision& /*collision*/) { _unanswered |= kCollisionEnter; }

    // The physics callbacks, as bits.
    enum PhysicsCallback : uint8_t { kTriggerEnter = 1, kTriggerExit = 2, kCollisionEnter = 4 };
    // Whether the type answers `callback` as far as is known: true until its base body ran.
    [[nodiscard]] bool MayAnswer(PhysicsCallback callback) const { return !(_unanswered & callback); }

protected:
    // For component types that never use Update/FixedUpdate/LateUpdate: keeps them off the
    // per-frame lists from the start. Call from the constructor.
    void SkipFrameCallbacks() {
        _noUpdate = true;
        _noFixed = true;
        _noLate = true;
    }

private:
    friend class GameObject;
    friend class Engine;
    friend class Transform;

    // Kept small: the frame walks touch every listed component, so one cache line each.
    GameObject* _gameObject = nullptr;
    // Positions in the engine's per-frame lists; -1 when not listed. A list drops a
    // component the first time the base callback runs (the type does not override it).
    int32_t _updateSlot = -1;
    int32_t _fixedSlot = -1;
    int32_t _lateSlot = -1;
    int32_t _routineCount = 0;
    bool _enabled : 1 = true;
    bool _awoken : 1 = false;
    bool _started : 1 = false;
    bool _enabledCalled : 1 = false; // OnEnable delivered and OnDisable not yet
    bool _startQueued : 1 = false;
    bool _noUpdate : 1 = false;
    bool _noFixed : 1 = false;
    bool _noLate : 1 = false;
    uint8_t _unanswered : 3 = 0; // PhysicsCallback bits whose base body ran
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
