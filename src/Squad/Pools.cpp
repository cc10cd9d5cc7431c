/*
 * Recycles scene objects by template: GamePools keeps one ObjectPool for each template, hands out
 * inactive instances and takes them back under its own transform. A new instance gets a PoolMember
 * with a weak link to its pool, so a return needs only the object, and its destruction lowers the
 * pool's alive count. AutoDespawn builds on this with a timer, set on enable and dropped on
 * disable, that returns its own object.
 */
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Shell/Scheduler.h"
#include "Squad/AutoDespawn.h"
#include "Squad/GamePools.h"
#include "Squad/ObjectPool.h"
#include "Squad/PoolMember.h"

ObjectPool::ObjectPool(const Template* perfab, int initialCapacity) : _perfab(perfab) {
    _instances.reserve(static_cast<size_t>(initialCapacity > 0 ? initialCapacity : 1));
}

GameObject* ObjectPool::Spawn(Transform* parent) {
    GameObject* go = nullptr;
    while (!go) {
        if (_instances.empty()) {
            go = Resources::Instantiate(_perfab, Vector3::zero(), Quaternion::identity(), nullptr);
            if (!go) return nullptr; // the template is broken; its error is logged
            go->AddComponent<PoolMember>()->myPool = weak_from_this();
            // A fresh instance leaves in the same inactive state as a parked one, so callers
            // activate both alike.
            go->SetActive(false);
            // Room for every instance there is, so returning them all allocates nothing.
            _instances.reserve(static_cast<size_t>(++_alive));
            break;
        }
        go = _instances.back().Get(); // skips instances destroyed while parked
        _instances.pop_back();
    }
    go->transform()->SetParent(parent, true);
    return go;
}

// Nothing here looks for duplicates, so an object must come back once per spawn.
void ObjectPool::Despawn(GameObject* object, Transform* parent) {
    object->transform()->SetParent(parent, true);
    object->SetActive(false);
    _instances.emplace_back(object);
}

void ObjectPool::Clear() {
    while (!_instances.empty()) {
        if (GameObject* go = _instances.back().Get()) Object::Destroy(go);
        _instances.pop_back();
    }
}

GamePools::GamePools() {
    SkipFrameCallbacks();
}
GamePools::~GamePools() = default;

GameObject* GamePools::Spawn(const Template* perfab, Transform* parent) {
    if (!perfab) {
        Log::Error("[Squad] GamePools.Spawn without a template");
        return nullptr;
    }
    auto& pool = _objectPools[perfab];
    if (!pool) pool = std::make_shared<ObjectPool>(perfab, 1);
    // The pool does not tell whether it made an object, so the engine's creation count is compared
    // across the call; reuse skips the sum.
    const uint64_t before = Engine::Current().objectsCreated();
    GameObject* go = pool->Spawn(parent);
    // A new instance: make room under the pool's root for all there are to come back to.
    if (Engine::Current().objectsCreated() != before) {
        int alive = 0;
        for (const auto& [t, p] : _objectPools)
            alive += p->aliveCount();
        transform()->ReserveChildren(alive);
    }
    return go;
}

void GamePools::Despawn(GameObject* object) {
    if (!object) return;
    auto* member = object->GetComponent<PoolMember>();
    // The link is empty for objects no pool made and for pools already gone; both are logged and
    // left untouched.
    std::shared_ptr<ObjectPool> pool = member ? member->myPool.lock() : nullptr;
    if (!pool) {
        Log::Error(object->name + "  no pool");
        return;
    }
    pool->Despawn(object, transform());
}

void GamePools::ClearAll() {
    for (auto& [perfab, pool] : _objectPools)
        pool->Clear();
}

void PoolMember::OnDestroy() {
    if (std::shared_ptr<ObjectPool> pool = myPool.lock()) pool->Forget();
}

void AutoDespawn::OnEnable() {
    auto cb = OnScheduler::Bind<&AutoDespawn::SelfDespawn>(this);
    // Enabling again restarts the full delay with one timer instead of stacking a second.
    Scheduler::Instance().RemoveTimer(cb);
    Scheduler::Instance().AddTimer(delaytime, false, cb);
}

void AutoDespawn::OnDisable() {
    Scheduler::Instance().RemoveTimer(OnScheduler::Bind<&AutoDespawn::SelfDespawn>(this));
}

void AutoDespawn::OnDestroy() {
    OnDisable();
}

void AutoDespawn::SelfDespawn() {
    if (GamePools* pools = GamePools::Instance()) pools->Despawn(gameObject());
}
