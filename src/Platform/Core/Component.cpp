/*
 * Gives components their link to the engine: the enabled state, the per-frame callbacks and
 * routines are checked here and then passed on to Engine. Most checks come down to whether the
 * component has an object, whether that object is active in its hierarchy, and whether destruction
 * was already requested.
 */
#include "Platform/Core/Component.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"

Component::Component() = default;
Component::~Component() = default;

Transform* Component::transform() const {
    return _gameObject ? _gameObject->transform() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    // Turns false as soon as destruction is requested, although the memory stays until the queue
    // is flushed.
    return _enabled && !_destroyRequested && _gameObject && _gameObject->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
    return _gameObject && _gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (_gameObject) Transform::NoteChange(_gameObject->transform());
    // On an inactive object only the flag changes; EnableComponent reads it when it is next called
    // for this component.
    if (!_gameObject || _destroyRequested || !_gameObject->activeInHierarchy()) return;
    auto& engine = Engine::Current();
    if (value)
        engine.EnableComponent(this);
    else
        engine.DisableComponent(this, false); // disabling a component keeps its routines, as usual
}

// The base bodies run only for types that do not override them: take the component off
// that list for good (an override never calls the base).
void Component::Update() {
    // The flag makes AddToFrameLists pass this component over from now on. ListRemove merely
    // blanks the entry, which matters because this call comes from inside the walk of that very
    // list.
    _noUpdate = true;
    Engine::Current().ListRemove(Engine::Current()._updateList, this, &Component::_updateSlot);
}
void Component::FixedUpdate() {
    _noFixed = true;
    Engine::Current().ListRemove(Engine::Current()._fixedList, this, &Component::_fixedSlot);
}
void Component::LateUpdate() {
    _noLate = true;
    Engine::Current().ListRemove(Engine::Current()._lateList, this, &Component::_lateSlot);
}

bool Component::OnMessage(std::string_view, std::string_view) {
    return false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!_gameObject || !_gameObject->activeInHierarchy() || _destroyRequested) {
        Log::Errorf("[Core] StartRoutine on \"%s\": the object is inactive or destroyed",
                    _gameObject ? _gameObject->name.c_str() : "?");
        return {};
    }
    return Engine::Current().StartRoutine(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(this, handle);
}

void Component::StopAllRoutines() {
    // The count spares components without routines a scan over the routine slots, which counts
    // when a whole tree is destroyed.
    if (_routineCount > 0) Engine::Current().StopAllRoutines(this);
}
