/*
 * Drives the scene: Frame advances the clocks, then runs fixed steps, Start, Update, due
 * operations, routines, system animation, LateUpdate and end-of-frame destruction, in that order.
 * Components reach the per-frame lists through EnableComponent and, the first time, RunStarts;
 * leaving a list just blanks the entry, so callbacks may switch components off during a walk.
 * Routines live in slots whose generation tells an old handle from a current one. Destruction has
 * two steps: RequestDestroy switches objects off and cuts their handles, and FlushDestroyed later
 * calls OnDestroy and frees the memory.
 */
#include "Platform/Core/Engine.h"

#include <cassert>

#include "Platform/Core/Component.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include <algorithm>

double RoutineDetail::Now() {
    return Time::time;
}
double RoutineDetail::RealNow() {
    return Time::realtimeSinceStartup;
}
int RoutineDetail::FrameNow() {
    return Time::frameCount;
}

Engine::Engine() {
    assert(!s_current && "one engine at a time");
    s_current = this;
    Time::Reset();
    Application::quitRequested = false;
    _activeScene = std::make_unique<Scene>("Untitled");
    _persistentScene = std::make_unique<Scene>("DontDestroyOnLoad", true);
    _updateList.items.reserve(1024);
    _fixedList.items.reserve(256);
    _lateList.items.reserve(256);
    // The start and destroy queues are each swapped with a batch, so both halves get the same
    // capacity and swapping does not bring back a small buffer.
    _startQueue.reserve(256);
    _startBatch.reserve(256);
    _destroyQueue.reserve(256);
    _runningRoutines.reserve(16); // routines resumed inside routines, and stopped meanwhile
    _stoppedWhileRunning.reserve(16);
    _destroyBatch.reserve(256);
    _routines.reserve(256);
}

// Objects go first, while the systems they may call still exist. Systems are then reset one by one
// from the back, in reverse of their Order, because clearing a vector promises no order. Coroutine
// frames still held by a slot are destroyed last.
Engine::~Engine() {
    DestroyEverything();
    // Systems go last: components talk to them while they are torn down.
    for (auto it = _systems.rbegin(); it != _systems.rend(); ++it)
        it->system.reset();
    _systems.clear();
    for (auto& slot : _routines)
        if (slot.handle) slot.handle.destroy();
    s_current = nullptr;
}

// Keeps _systems sorted by Order by inserting before the first larger one, so equal orders stay in
// the order they were added: a new 10 goes into 0, 10, 20 after the existing 10.
void Engine::AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system) {
    int order = system->Order();
    auto pos = std::find_if(_systems.begin(), _systems.end(),
                            [&](const SystemEntry& e) { return e.system->Order() > order; });
    _systems.insert(pos, SystemEntry{type, std::move(system)});
}

// ---------------------------------------------------------------------------------------
// The frame.

void Engine::Frame(float realDelta) {
    // Keeps the real-time clock from running backwards.
    if (realDelta < 0) realDelta = 0;
    Time::unscaledDeltaTime = realDelta;
    Time::realtimeSinceStartup += realDelta;
    Time::unscaledTime = static_cast<float>(Time::realtimeSinceStartup);
    // The cap applies before the scale. With a maximum of 0.1 and a timeScale of 0.5, a frame of
    // 0.4 seconds moves the scaled clock by 0.05, while the unscaled clocks take the full 0.4.
    float scaled = std::min(realDelta, Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = scaled;
    Time::time += scaled;
    ++Time::frameCount;

    // 2. Physics: whole fixed steps of the scaled clock; a stalled frame runs a bounded number
    //    and drops the rest, so a hitch cannot snowball into ever longer frames.
    _fixedAccumulator += scaled;
    int steps = 0;
    // What is left over after whole steps carries into the next frame. With steps of 0.02 and at
    // most 5 a frame, 0.11 runs 5 and keeps 0.01; 0.13 runs 5, still has 0.03, a full step or
    // more, and is reset to 0 below.
    while (_fixedAccumulator >= Time::fixedDeltaTime && steps < Time::maximumFixedSteps) {
        _fixedAccumulator -= Time::fixedDeltaTime;
        ++steps;
        Time::inFixedTimeStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        // Code that reads Time::deltaTime inside a step sees the step's length; the frame's value
        // is put back after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        Walk(_fixedList, &Component::_fixedSlot, [](Component* c) { c->FixedUpdate(); });
        for (size_t i = 0; i < _systems.size(); ++i)
            _systems[i].system->FixedStep(Time::fixedDeltaTime);
        Time::inFixedTimeStep = false;
        Time::deltaTime = scaled;
    }
    if (steps == Time::maximumFixedSteps && _fixedAccumulator >= Time::fixedDeltaTime) _fixedAccumulator = 0;

    // 3. Start for components enabled since the last frame, then Update. Components made
    //    during Update join the lists behind the walk and run from the next frame.
    RunStarts();
    Walk(_updateList, &Component::_updateSlot, [](Component* c) { c->Update(); });

    // 4. Loads that finish this frame, then routines (their waits may depend on those loads).
    RunPendingOps();
    ResumeRoutines(false);

    // 5. Tweens and animation controllers.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->Animate(scaled, realDelta);

    // 6. LateUpdate: cameras and aiming see the final positions of this frame.
    Walk(_lateList, &Component::_lateSlot, [](Component* c) { c->LateUpdate(); });

    // 7. End of frame: routines waiting for it, timed and queued destruction. The delete queue
    //    runs last because anything above may destroy objects and still touch them.
    ResumeRoutines(true);
    RunDelayedDestroys();
    FlushDestroyed();
    if (!_unloadingScenes.empty()) ++_scenesUnloaded;
    // Destroyed objects still point to their scene while FlushDestroyed takes them out of its
    // roots, so the scenes are freed after the flush.
    _unloadingScenes.clear();
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].system->EndOfFrame();
}

// ---------------------------------------------------------------------------------------
// Per-frame lists.

void Engine::ListAdd(FrameList& list, Component* c, SlotPtr slot) {
    // A listed component keeps its place. This also covers one that turned itself off and on
    // inside Start: EnableComponent has listed it before RunStarts tries to.
    if (c->*slot >= 0) return;
    // A list that is not walked for a while (no fixed steps while paused) still stays short.
    if (_walking == 0 && list.holes > 64 && size_t(list.holes) * 2 > list.items.size()) Compact(list, slot);
    c->*slot = static_cast<int>(list.items.size());
    list.items.push_back(c);
}

// Blanks the entry instead of erasing it, so the indexes held by other components and by a walk in
// progress stay right. Compact closes the holes later.
void Engine::ListRemove(FrameList& list, Component* c, SlotPtr slot) {
    int i = c->*slot;
    if (i < 0) return;
    list.items[static_cast<size_t>(i)] = nullptr;
    c->*slot = -1;
    ++list.holes;
}

// The walks and removals trust two facts: `holes` counts the null entries, and every entry
// knows its own index. Checked in debug builds only (a pass over the list).
void Engine::CheckList([[maybe_unused]] const FrameList& list, [[maybe_unused]] SlotPtr slot) {
#ifndef NDEBUG
    int nulls = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        const Component* c = list.items[i];
        if (!c) {
            ++nulls;
            continue;
        }
        assert(c->*slot == static_cast<int>(i) && "frame list entry does not know its index");
    }
    assert(nulls == list.holes && "frame list hole count is off");
#endif
}

Engine::FrameListSizes Engine::frameListSizes() const {
    auto live = [](const FrameList& l) { return static_cast<int>(l.items.size()) - l.holes; };
    return {live(_updateList), live(_fixedList), live(_lateList)};
}

// Closes the holes while keeping the order, and tells each moved component its new index: A, null,
// C becomes A, C, and C's slot changes from 2 to 1. Must not run during a walk, whose index would
// then skip entries.
void Engine::Compact(FrameList& list, SlotPtr slot) {
    CheckList(list, slot);
    if (list.holes == 0) return; // the common case: nothing left the list since its last walk
    size_t out = 0;
    for (size_t i = 0; i < list.items.size(); ++i) {
        Component* c = list.items[i];
        if (!c) continue;
        c->*slot = static_cast<int>(out);
        list.items[out++] = c;
    }
    list.items.resize(out);
    list.holes = 0;
}

// Calls `fn` on the entries present at the start. _walking counts nested walks, so compaction
// waits until the outermost one ends, whichever list that one is on.
template <class Fn> void Engine::Walk(FrameList& list, SlotPtr slot, Fn&& fn) {
    if (_walking == 0) Compact(list, slot);
    ++_walking;
    // The count is fixed here, so components added by a callback wait for the next walk. Entries
    // are read by index because such an addition may reallocate the vector.
    const size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list.items[i]) fn(c);
    --_walking;
    if (_walking == 0) Compact(list, slot);
}

void Engine::AddToFrameLists(Component* c) {
    if (!c->_noUpdate) ListAdd(_updateList, c, &Component::_updateSlot);
    if (!c->_noFixed) ListAdd(_fixedList, c, &Component::_fixedSlot);
    if (!c->_noLate) ListAdd(_lateList, c, &Component::_lateSlot);
}

void Engine::RemoveFromFrameLists(Component* c) {
    ListRemove(_updateList, c, &Component::_updateSlot);
    ListRemove(_fixedList, c, &Component::_fixedSlot);
    ListRemove(_lateList, c, &Component::_lateSlot);
}

// The flag, not the queue entry, decides whether Start is still due. RunStarts skips entries whose
// flag is off.
void Engine::QueueStart(Component* c) {
    if (c->_startQueued) return;
    c->_startQueued = true;
    _startQueue.push_back(c);
}

// During RunStarts the entry may sit in the batch, where the search does not find it; clearing the
// flag is then enough to cancel it.
void Engine::UnqueueStart(Component* c) {
    if (!c->_startQueued) return;
    c->_startQueued = false;
    auto it = std::find(_startQueue.begin(), _startQueue.end(), c);
    if (it != _startQueue.end()) _startQueue.erase(it);
}

void Engine::RunStarts() {
    if (_startQueue.empty()) return;
    // Components enabled by a Start go into the other vector and wait for the next frame, so the
    // batch does not grow while it is walked.
    _startBatch.swap(_startQueue);
    // Entries stay valid through the batch: destruction frees memory only at the end of frame.
    for (size_t i = 0; i < _startBatch.size(); ++i) {
        Component* c = _startBatch[i];
        // Skips cancelled entries and doubles. A component turned off and on again during the
        // batch is in both vectors; the first entry reached runs Start and clears the flag, so the
        // second does nothing.
        if (!c->_startQueued) continue;
        c->_startQueued = false;
        if (!c->isActiveAndEnabled() || c->_started) continue;
        // Set before the call, so a component that re-enables itself inside Start goes straight to
        // the frame lists instead of being queued again.
        c->_started = true;
        c->Start();
        // Start may have turned the component off, so its state is read again. Fixed steps come
        // earlier in Frame, so its first FixedUpdate can come no sooner than the next frame.
        if (c->_enabledCalled && c->isActiveAndEnabled()) AddToFrameLists(c);
    }
    _startBatch.clear();
}

// Runs Awake once, then OnEnable, then arranges the frame callbacks. Awake comes before the check
// of _enabled, so a component that is switched off is still awoken when this is called for it.
void Engine::EnableComponent(Component* c) {
    if (!c->_awoken) {
        c->_awoken = true;
        c->Awake();
    }
    // Awake may have disabled or destroyed the component, or enabled it through a nested call that
    // already delivered OnEnable; _enabledCalled keeps that from happening twice.
    if (c->_destroyRequested || !c->_enabled || c->_enabledCalled || !c->_gameObject->activeInHierarchy())
        return;
    c->_enabledCalled = true;
    c->OnEnable();
    if (!c->_enabledCalled || c->_destroyRequested) return; // turned off inside OnEnable
    // A component not yet started stays out of the frame lists until RunStarts has called its
    // Start, so no Update can come before Start.
    if (c->_started)
        AddToFrameLists(c);
    else
        QueueStart(c);
}

// OnDisable is paired with a delivered OnEnable through _enabledCalled; a second call skips it.
// The flag and the lists are settled before the callback, so OnDisable sees the component already
// off.
void Engine::DisableComponent(Component* c, bool stopRoutines) {
    if (c->_enabledCalled) {
        c->_enabledCalled = false;
        RemoveFromFrameLists(c);
        UnqueueStart(c);
        c->OnDisable();
    }
    if (stopRoutines) c->StopAllRoutines();
}

// ---------------------------------------------------------------------------------------
// Routines.

RoutineHandle Engine::StartRoutine(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    uint32_t index;
    if (!_freeRoutines.empty()) {
        index = _freeRoutines.back();
        _freeRoutines.pop_back();
    } else {
        index = static_cast<uint32_t>(_routines.size());
        _routines.push_back(RoutineSlot{});
        // Lets FreeRoutine push an index without allocating.
        _freeRoutines.reserve(_routines.capacity()); // every slot can be free at once
    }
    RoutineSlot& slot = _routines[index];
    slot.handle = h;
    slot.owner = owner;
    ++owner->_routineCount;
    ++_liveRoutines;
    // Taken before the run: the routine may start others and grow _routines, which leaves `slot`
    // dangling. A routine that finishes at once moves the generation on, so the caller gets a
    // handle that is already dead.
    RoutineHandle result{index, slot.generation};
    // Run to the first wait now, like a plain call.
    RunRoutine(h);
    // Compare first: if the routine was stopped while it ran, the slot no longer holds `h` and its
    // frame is already destroyed, so done() must not be asked.
    if (_routines[index].handle == h && h.done()) FreeRoutine(index);
    return result;
}

// Empties the slot and moves its generation on, so old handles stop matching: a handle with
// generation 4 is dead once the slot is at 5. This is finished before the frame is destroyed,
// because that runs the destructors of the routine's locals.
void Engine::FreeRoutine(uint32_t index) {
    RoutineSlot& slot = _routines[index];
    if (!slot.handle) return;
    Routine::Handle h = slot.handle;
    slot.handle = {};
    if (slot.owner) --slot.owner->_routineCount;
    slot.owner = nullptr;
    ++slot.generation;
    --_liveRoutines;
    _freeRoutines.push_back(index);
    if (std::find(_runningRoutines.begin(), _runningRoutines.end(), h) != _runningRoutines.end())
        _stoppedWhileRunning.push_back(h); // its frame is still executing: destroy it after it suspends
    else
        h.destroy();
}

// Keeps `h` on the stack of running routines while it executes. If FreeRoutine was called on it
// meanwhile, the frame is destroyed here, once it has suspended and can be freed.
void Engine::RunRoutine(Routine::Handle h) {
    _runningRoutines.push_back(h);
    h.resume();
    _runningRoutines.pop_back();
    if (auto it = std::find(_stoppedWhileRunning.begin(), _stoppedWhileRunning.end(), h);
        it != _stoppedWhileRunning.end()) {
        _stoppedWhileRunning.erase(it);
        h.destroy();
    }
}

bool Engine::RoutineAlive(RoutineHandle h) const {
    return h.index > 0 && h.index < _routines.size() && _routines[h.index].generation == h.generation &&
           _routines[h.index].handle;
}

void Engine::StopRoutine(Component* owner, RoutineHandle h) {
    // A handle that is stale or belongs to another component is ignored.
    if (!RoutineAlive(h) || _routines[h.index].owner != owner) return;
    FreeRoutine(h.index);
}

void Engine::StopAllRoutines(Component* owner) {
    // The owner's count ends the scan as soon as its last routine is stopped.
    for (uint32_t i = 1; i < _routines.size() && owner->_routineCount > 0; ++i)
        if (_routines[i].owner == owner && _routines[i].handle) FreeRoutine(i);
}

void Engine::Resume(uint32_t index) {
    Routine::Handle h = _routines[index].handle;
    // Cleared before resuming, so an old wait does not linger; a routine that suspends without
    // setting a new one reads as None and runs again on the next ordinary pass.
    h.promise().wait = RoutineWait{};
    RunRoutine(h);
    if (_routines[index].handle == h && h.done()) FreeRoutine(index);
}

// Frame calls this twice: the first pass handles the ordinary waits, the second just those for the
// end of the frame. Slots appended during a pass wait for the next one. Resume may reallocate
// _routines, so `slot` and `w` are not used after it.
void Engine::ResumeRoutines(bool endOfFrame) {
    const size_t n = _routines.size();
    for (uint32_t i = 1; i < n; ++i) {
        RoutineSlot& slot = _routines[i];
        if (!slot.handle) continue;
        const RoutineWait& w = slot.handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == RoutineWait::Kind::EndOfFrame;
        } else {
            switch (w.kind) {
            case RoutineWait::Kind::None:
                ready = true;
                break;
            case RoutineWait::Kind::Seconds:
                ready = Time::time >= w.until;
                break;
            case RoutineWait::Kind::Realtime:
                ready = Time::realtimeSinceStartup >= w.until;
                break;
            case RoutineWait::Kind::Frames:
                ready = Time::frameCount >= w.frame;
                break;
            case RoutineWait::Kind::EndOfFrame:
                ready = false;
                break;
            case RoutineWait::Kind::Until:
                ready = w.predicate(w.context);
                break;
            case RoutineWait::Kind::Async:
                ready = !w.operation || w.operation->isDone;
                break;
            case RoutineWait::Kind::Routine:
                // Finishing and being stopped both count. Slots are visited in index order, so a
                // waiter in slot 3 on a routine in slot 7 resumes a frame after it ends, while a
                // waiter in slot 7 on slot 3 can resume in the same pass.
                ready = !RoutineAlive(w.routine);
                break;
            }
        }
        if (ready) Resume(i);
    }
}

void Engine::CompleteLater(const AsyncOperationPtr& op, int frames, std::function<void()> work) {
    // The wait is at least one frame: asked for 0 frames in frame 10, the work is due in frame 11.
    // RunPendingOps therefore ends even when work keeps queueing more.
    _pendingOps.push_back(PendingOp{op, Time::frameCount + std::max(1, frames), std::move(work)});
}

void Engine::RunPendingOps() {
    for (size_t i = 0; i < _pendingOps.size();) {
        if (_pendingOps[i].dueFrame > Time::frameCount) {
            ++i;
            continue;
        }
        // Moved out and erased first, because the work may call CompleteLater and reallocate
        // _pendingOps. The index stays put, as the next entry has moved into it.
        PendingOp op = std::move(_pendingOps[i]);
        _pendingOps.erase(_pendingOps.begin() + static_cast<long>(i));
        // The work runs before Complete, so callbacks on the operation find its results in place.
        if (op.work) op.work();
        if (op.op) op.op->Complete();
    }
}

// ---------------------------------------------------------------------------------------
// Objects, scenes and destruction.

void Engine::Register(GameObject* go) {
    go->_storeIndex = static_cast<int>(_objects.size());
    _objects.push_back(go);
    ++_objectsCreated;
}

// Fills the gap with the last object, so removal takes constant time but changes the order:
// removing A from A, B, C leaves C, B. The index of `go` is cleared last, since `go` may itself be
// the last object.
void Engine::Unregister(GameObject* go) {
    int i = go->_storeIndex;
    if (i < 0) return;
    GameObject* last = _objects.back();
    _objects[static_cast<size_t>(i)] = last;
    last->_storeIndex = i;
    _objects.pop_back();
    go->_storeIndex = -1;
}

Scene& Engine::ReplaceActiveScene(std::string name) {
    // A copy, because the callbacks run by RequestDestroy may change the scene's roots.
    std::vector<GameObject*> roots = _activeScene->_roots;
    for (GameObject* go : roots)
        RequestDestroy(go);
    _activeScene->isLoaded = false;
    // The old scene outlives this call, as its objects point to it until they are finalized.
    _unloadingScenes.push_back(std::move(_activeScene));
    _activeScene = std::make_unique<Scene>(std::move(name));
    return *_activeScene;
}

void Engine::DontDestroyOnLoad(Object* obj) {
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    }
    if (!go || go->_destroyRequested) return;
    // The whole tree moves, not just the object passed: a child cannot be in another scene than
    // its root.
    GameObject* root = go->transform()->root()->gameObject();
    if (root->_scene == _persistentScene.get()) return;
    if (root->_scene) {
        auto& roots = root->_scene->_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), root), roots.end());
    }
    struct Local {
        static void Set(GameObject* g, Scene* s) {
            g->_scene = s;
            for (Transform* c : g->transform()->_children)
                Set(c->gameObject(), s);
        }
    };
    Local::Set(root, _persistentScene.get());
    _persistentScene->_roots.push_back(root);
}

void Engine::Destroy(Object* obj, float delay) {
    if (delay > 0) {
        // Stores the handle instead of the pointer, so an object destroyed before its time is up
        // no longer resolves.
        _delayed.push_back(DelayedDestroy{obj->handleIndex(), obj->handleGeneration(), Time::time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj))
        RequestDestroy(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        RequestDestroy(c);
}

// OnDisable runs while the handle still resolves; then the component is marked and queued. Its
// memory stays until FlushDestroyed, so code further up the call stack can still touch it this
// frame.
void Engine::RequestDestroy(Component* c) {
    if (c->_destroyRequested) return;
    if (c == c->_gameObject->_transform) {
        Log::Errorf("[Core] a Transform cannot be destroyed on its own (\"%s\")",
                    c->_gameObject->name.c_str());
        return;
    }
    DisableComponent(c, true);
    c->_destroyRequested = true;
    c->KillHandle();
    c->_gameObject->ComponentsChanged();
    _destroyQueue.push_back(c);
}

// Marks the whole tree but queues only its top object, from which FinalizeObject reaches the rest.
// Descendants already marked are passed over.
void Engine::RequestDestroy(GameObject* go) {
    if (go->_destroyRequested) return;
    // Callbacks first (while the tree is whole), then mark and cut every handle at once.
    if (go->_activeInHierarchy && !go->_building) go->Deactivate(true);
    struct Local {
        static void Mark(GameObject* g) {
            g->_destroyRequested = true;
            g->KillHandle();
            g->ComponentsChanged();
            for (Component* c : g->_components) {
                // Also stops the routines of components already marked, since a callback may have
                // started one since.
                c->StopAllRoutines();
                if (!c->_destroyRequested) {
                    c->_destroyRequested = true;
                    c->KillHandle();
                }
            }
            for (Transform* t : g->_transform->_children)
                if (!t->gameObject()->_destroyRequested) Mark(t->gameObject());
        }
    };
    Local::Mark(go);
    go->_destroyQueued = true;
    _destroyQueue.push_back(go);
}

// Works in rounds, because OnDestroy may request more destruction; that lands in the other vector
// and is taken next. After 16 rounds the rest waits for the next flush, so objects that keep
// queueing others cannot hang the frame.
void Engine::FlushDestroyed() {
    // Components first: a component and its object may both be queued this frame.
    int rounds = 0;
    while (!_destroyQueue.empty() && rounds++ < 16) {
        _destroyBatch.swap(_destroyQueue);
        for (Object*& o : _destroyBatch)
            if (auto* c = dynamic_cast<Component*>(o)) {
                FinalizeComponent(c);
                o = nullptr;
            }
        for (Object* o : _destroyBatch)
            if (auto* go = dynamic_cast<GameObject*>(o)) FinalizeObject(go);
        _destroyBatch.clear();
    }
}

void Engine::FinalizeComponent(Component* c) {
    GameObject* go = c->_gameObject;
    // OnDestroy still finds the component in its object's list; it is taken out just before it is
    // freed.
    if (c->_awoken) c->OnDestroy();
    auto& list = go->_components;
    list.erase(std::remove(list.begin(), list.end(), c), list.end());
    go->ComponentsChanged();
    delete c;
}

// Frees an object and its tree: its own components get OnDestroy first, then the children are
// finalized from last to first, and the object leaves its parent or scene before it is deleted.
void Engine::FinalizeObject(GameObject* go) {
    // Children that were queued on their own are finalized here as part of the tree; their
    // own queue entries are removed so nothing touches freed memory.
    for (Transform* t : go->_transform->_children) {
        GameObject* child = t->gameObject();
        if (!child->_destroyQueued) continue;
        auto it = std::find(_destroyBatch.begin(), _destroyBatch.end(), static_cast<Object*>(child));
        if (it != _destroyBatch.end()) *it = nullptr;
    }
    for (Component* c : go->_components)
        if (c->_awoken) c->OnDestroy();
    while (!go->_transform->_children.empty()) {
        GameObject* child = go->_transform->_children.back()->gameObject();
        go->_transform->_children.pop_back();
        // With parent and scene cut, the recursive call skips the unlinking below, as the child
        // has already been popped from this list.
        child->_transform->_parent = nullptr;
        child->_scene = nullptr;
        FinalizeObject(child);
    }
    if (Transform* p = go->_transform->_parent) {
        p->RemoveChild(go->_transform);
    } else if (go->_scene) {
        // Never leave a freed root in the list: callbacks of later objects may walk it. An
        // unloading scene has no order to keep, so a swap with the last root is enough there;
        // its roots go in list order, so each is found near the front.
        auto& roots = go->_scene->_roots;
        auto it = std::find(roots.begin(), roots.end(), go);
        if (it != roots.end()) {
            if (go->_scene->isLoaded) {
                roots.erase(it);
            } else {
                *it = roots.back();
                roots.pop_back();
            }
        }
    }
    Unregister(go);
    delete go;
}

void Engine::DestroyImmediate(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        RequestDestroy(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        RequestDestroy(c);
    }
    // Flushes the whole queue, so objects queued earlier in the frame are freed now too.
    FlushDestroyed();
}

void Engine::RunDelayedDestroys() {
    for (size_t i = 0; i < _delayed.size();) {
        if (_delayed[i].time > Time::time) {
            ++i;
            continue;
        }
        Object* o = Object::Resolve(_delayed[i].index, _delayed[i].generation);
        // The last entry takes this place and the index stays, so that entry is checked next.
        // Removing before Destroy lets callbacks add delayed entries without disturbing this one.
        _delayed[i] = _delayed.back();
        _delayed.pop_back();
        if (o) Destroy(o, 0);
    }
}

void Engine::DestroyEverything() {
    _activeScene->isLoaded = false;
    _persistentScene->isLoaded = false;
    // OnDestroy may create new objects, so the roots are collected afresh on each pass, at most
    // four times.
    for (int pass = 0; pass < 4 && !_objects.empty(); ++pass) {
        std::vector<GameObject*> roots = _activeScene->_roots;
        roots.insert(roots.end(), _persistentScene->_roots.begin(), _persistentScene->_roots.end());
        for (auto& s : _unloadingScenes)
            roots.insert(roots.end(), s->_roots.begin(), s->_roots.end());
        for (GameObject* go : roots)
            RequestDestroy(go);
        FlushDestroyed();
    }
    // Anything left (objects whose callbacks kept creating more) goes without callbacks.
    while (!_objects.empty()) {
        GameObject* go = _objects.back();
        _objects.pop_back();
        delete go;
    }
}

// Walks a copy of the object list, so objects created by a callback are not visited and those
// destroyed meanwhile are skipped. Inactive objects and disabled components are told as well.
void Engine::SendApplicationPause(bool paused) {
    std::vector<GameObject*> objects = _objects;
    for (GameObject* go : objects) {
        if (!go->IsAlive()) continue;
        for (size_t i = 0; i < go->_components.size(); ++i)
            if (!go->_components[i]->_destroyRequested) go->_components[i]->OnApplicationPause(paused);
    }
}

void Engine::SendApplicationQuit() {
    std::vector<GameObject*> objects = _objects;
    for (GameObject* go : objects) {
        if (!go->IsAlive()) continue;
        // The size is read on each turn, so a component added by a callback to the same object is
        // still reached.
        for (size_t i = 0; i < go->_components.size(); ++i)
            if (!go->_components[i]->_destroyRequested) go->_components[i]->OnApplicationQuit();
    }
}
