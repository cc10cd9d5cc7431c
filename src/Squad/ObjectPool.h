// One template's free instances for GamePools: a stack of inactive objects parked under
// the pool manager, made from the template when the stack runs dry.
#pragma once

#include "Platform/Core/Ref.h"

#include <memory>
#include <vector>

class GameObject;
class Template;
class Transform;

class ObjectPool : public std::enable_shared_from_this<ObjectPool> {
public:
    ObjectPool(const Template* perfab, int initialCapacity);

    // A free instance (or a new one) under `parent`, keeping its world position. Returned
    // inactive: the caller places and activates it.
    GameObject* Spawn(Transform* parent);
    // Parks `object` under `parent` (keeping its world position), inactive, on the stack.
    void Despawn(GameObject* object, Transform* parent);
    // Destroys every free instance.
    void Clear();

    [[nodiscard]] const Template* perfab() const { return _perfab; }
    [[nodiscard]] size_t freeCount() const { return _instances.size(); }
    // Instances of this pool that exist, parked or out in a scene.
    [[nodiscard]] int aliveCount() const { return _alive; }
    // An instance was destroyed (PoolMember tells).
    void Forget() { --_alive; }

private:
    const Template* _perfab;
    std::vector<Ref<GameObject>> _instances;
    // Not the instances ever made: every level destroys those out in its scene and makes new
    // ones, and room reserved for all of them would grow with each level played.
    int _alive = 0;
};
