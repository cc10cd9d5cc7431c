// A per-template pool for interface objects (flying coin icons, shop preview models). Free
// instances stay active under a hidden container that lives across scene loads, so taking and
// returning one only moves it in and out of that container.
#pragma once

#include "Platform/Core/Ref.h"

#include <memory>
#include <string>
#include <vector>

class GameObject;
class Template;
class Transform;

namespace Extend::Pool {

class GameObjPool {
public:
    // The hidden container shared by all such pools ("/GameObjPool/Container").
    [[nodiscard]] static Transform* PoolContainer();

    // A pool over a scene object it takes over (moved under the container), pre-filled to maxCount.
    static std::unique_ptr<GameObjPool> CreateFromTemplete(GameObject* templete, int maxCount,
                                                           bool allowIncreaseMaxCount = true);
    // A pool over a loaded template asset, pre-filled to maxCount.
    static std::unique_ptr<GameObjPool> CreateFromResourceObj(const Template* resourceObj, int maxCount,
                                                              bool allowIncreaseMaxCount = true);

    // A free instance at the scene root (the caller parents and places it); nullptr when the
    // template is gone. With createIfEmpty false an empty pool gives nullptr.
    GameObject* Spawn(bool createIfEmpty);
    // Takes an instance back; false when it was none or was destroyed because the pool is full.
    bool Recycle(GameObject* obj);
    // Destroys the free instances (those taken stay); with destroyTemplete the pool also lets go
    // of its template (a scene object it took over is destroyed) and makes nothing more.
    void CleanPool(bool destroyTemplete);

    [[nodiscard]] int spawnedCount() const { return _spawnedCount; }
    [[nodiscard]] int maxCount() const { return _maxCount; }
    [[nodiscard]] size_t freeCount() const { return _pool.size(); }

private:
    GameObjPool() = default;
    [[nodiscard]] bool TemplateAlive() const;
    [[nodiscard]] std::string TemplateName() const;
    GameObject* CreateInstance();
    void Fill();

    std::vector<Ref<GameObject>> _pool;
    int _maxCount = 0;
    int _spawnedCount = 0;
    bool _allowIncreaseMaxCount = true;
    Ref<GameObject> _templeteObject; // a scene object owned by the pool
    const Template* _templeteAsset = nullptr;
    bool _isCreateFromTemplete = false;
};

} // namespace Extend::Pool
