// The frame loop and the owner of every scene object. One engine exists at a time
// (a host or a test fixture makes it); Engine::Current() reaches it.
#pragma once

#include "Platform/Core/AsyncOperation.h"
#include "Platform/Core/EngineSystem.h"
#include "Platform/Core/Fwd.h"
#include "Platform/Core/Routine.h"

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete; // one engine per process at a time
    Engine& operator=(const Engine&) = delete;

    [[nodiscard]] static Engine& Current() {
        assert(s_current && "no engine: create one (host or test fixture) first");
        return *s_current;
    }
    [[nodiscard]] static bool Exists() { return s_current != nullptr; }

    // Runs frame steps 2-7 of one frame of `realDeltaSeconds` (the host has polled input
    // before and renders after).
    void Frame(float realDeltaSeconds);

    // The facility of type T, created on first use.
    template <class T> T& System() {
        for (auto& e : _systems)
            if (e.type == std::type_index(typeid(T))) return static_cast<T&>(*e.system);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        AddSystem(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <class T> [[nodiscard]] T* FindSystem() const {
        for (auto& e : _systems)
            if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.system.get());
        return nullptr;
    }

    // Scenes.
    [[nodiscard]] Scene& activeScene() { return *_activeScene; }
    [[nodiscard]] Scene& persistentScene() { return *_persistentScene; }
    // Destroys every root of the active scene and starts an empty one with this name.
    Scene& ReplaceActiveScene(std::string name);
    void DontDestroyOnLoad(Object* obj);

    // Destruction (Object::Destroy and friends land here).
    void Destroy(Object* obj, float delaySeconds);
    void DestroyImmediate(Object* obj);

    // Finishes `op` on a later frame: after `frames` frames (at least 1), `work` runs and the
    // operation completes, before the routines of that frame resume.
    void CompleteLater(const AsyncOperationPtr& op, int frames, std::function<void()> work);

    // Application events for components (the host calls these).
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();

    [[nodiscard]] int objectCount() const { return static_cast<int>(_objects.size()); }
    // Game objects made since start-up: a frame that made none reused what it had.
    [[nodiscard]] uint64_t objectsCreated() const { return _objectsCreated; }
    // Scenes whose objects are gone (counted at the end of the frame that removed them), so a
    // system can give back what the last level needed before the next one grows it again.
    [[nodiscard]] uint64_t scenesUnloaded() const { return _scenesUnloaded; }
    [[nodiscard]] int routineCount() const { return _liveRoutines; }
    // Components in the per-frame lists (Update, FixedUpdate, LateUpdate), holes left out.
    struct FrameListSizes {
        int update = 0, fixed = 0, late = 0;
    };
    [[nodiscard]] FrameListSizes frameListSizes() const;

private:
    friend class Object;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    struct SystemEntry {
        std::type_index type;
        std::unique_ptr<EngineSystem> system;
    };
    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t generation = 1;
    };
    struct PendingOp {
        AsyncOperationPtr op;
        int dueFrame;
        std::function<void()> work;
    };
    struct DelayedDestroy {
        uint32_t index, generation;
        float time;
    };
    using SlotPtr = int Component::*;
    // A per-frame list: removal nulls the entry; the list is compacted around its walk, so
    // taking many components off at once (a scene unload) costs one pass, not one each.
    struct FrameList {
        std::vector<Component*> items;
        int holes = 0;
    };

    void AddSystem(std::type_index type, std::unique_ptr<EngineSystem> system);
    void Register(GameObject* go);
    void Unregister(GameObject* go);

    // Per-frame lists: append now, remove by nulling the slot, compact before and after a walk.
    void ListAdd(FrameList& list, Component* c, SlotPtr slot);
    void ListRemove(FrameList& list, Component* c, SlotPtr slot);
    void Compact(FrameList& list, SlotPtr slot);
    static void CheckList(const FrameList& list, SlotPtr slot);
    void AddToFrameLists(Component* c);
    void RemoveFromFrameLists(Component* c);
    void QueueStart(Component* c);
    void UnqueueStart(Component* c);
    // Awake if needed, then OnEnable and a place in the start queue or frame lists.
    void EnableComponent(Component* c);
    void DisableComponent(Component* c, bool stopRoutines);
    void RunStarts();
    template <class Fn> void Walk(FrameList& list, SlotPtr slot, Fn&& fn);

    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(Component* owner, RoutineHandle handle);
    void StopAllRoutines(Component* owner);
    [[nodiscard]] bool RoutineAlive(RoutineHandle h) const;
    void ResumeRoutines(bool endOfFrame);
    void Resume(uint32_t index);
    void FreeRoutine(uint32_t index);
    void RunRoutine(Routine::Handle h); // resumes once; honours a stop made from inside

    void RequestDestroy(GameObject* go);
    void RequestDestroy(Component* c);
    void FlushDestroyed();
    void FinalizeComponent(Component* c);
    void FinalizeObject(GameObject* go);
    void DestroyEverything();
    void RunDelayedDestroys();
    void RunPendingOps();

    static inline Engine* s_current = nullptr;

    std::vector<SystemEntry> _systems;
    std::vector<GameObject*> _objects; // owned
    std::unique_ptr<Scene> _activeScene;
    std::unique_ptr<Scene> _persistentScene;
    std::vector<std::unique_ptr<Scene>> _unloadingScenes;

    FrameList _updateList, _fixedList, _lateList;
    int _walking = 0;
    std::vector<Component*> _startQueue, _startBatch;

    std::vector<RoutineSlot> _routines{RoutineSlot{}}; // slot 0 is the null handle
    std::vector<uint32_t> _freeRoutines;
    int _liveRoutines = 0;
    uint64_t _objectsCreated = 0;
    uint64_t _scenesUnloaded = 0;
    // Routines being resumed right now (innermost last). One stopped while it runs (it
    // deactivated its own object) is destroyed only once it has suspended again.
    std::vector<Routine::Handle> _runningRoutines;
    std::vector<Routine::Handle> _stoppedWhileRunning;

    std::vector<Object*> _destroyQueue, _destroyBatch;
    std::vector<DelayedDestroy> _delayed;
    std::vector<PendingOp> _pendingOps;

    double _fixedAccumulator = 0;
};
