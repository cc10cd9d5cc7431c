// Marks an instance made by an ObjectPool so returning it needs only the object.
#pragma once

#include "Platform/Core/Component.h"

#include <memory>

class ObjectPool;

class PoolMember : public Component {
public:
    PoolMember() { SkipFrameCallbacks(); }
    // Destroyed with the scene it was out in, or parked: the pool stops keeping room for it.
    void OnDestroy() override;
    // Weak: a pool that went away (its manager destroyed) makes the object pool-less.
    std::weak_ptr<ObjectPool> myPool;
};
