// The scene-object pool of a level: one pool per template (by identity). Soldiers, bullets
// and effects are taken from it and returned; free instances wait inactive under this object.
#pragma once

#include "Shell/MonoSingleton.h"

#include <memory>
#include <unordered_map>

class ObjectPool;
class Template;

class GamePools : public MonoSingleton<GamePools> {
public:
    GamePools();
    ~GamePools() override;

    // An inactive instance of `perfab` under `parent` (the caller positions and activates it).
    GameObject* Spawn(const Template* perfab, Transform* parent);
    // Returns an object made by Spawn; any other object is logged with "  no pool" and left.
    void Despawn(GameObject* object);
    // Destroys every free instance; pools stay registered, objects out in the scene stay.
    void ClearAll();

private:
    std::unordered_map<const Template*, std::shared_ptr<ObjectPool>> _objectPools;
};
