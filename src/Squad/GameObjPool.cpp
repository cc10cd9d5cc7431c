/*
 * Keeps ready-made copies of one template and hands them out last in, first out. A factory records
 * either a scene object or a loaded asset as the source, then fills the free list up to the limit.
 * Spawn pops from that list and can build a new copy when it gets nothing; Recycle pushes the
 * object back or destroys it when the list is full. The limit bounds only the free list, not how
 * many copies are out at once. All pools park their copies under one shared container, which is
 * found or built on first use.
 */
#include "Squad/GameObjPool.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Transform.h"
#include "Platform/Resources/Resources.h"
#include "Platform/Resources/Template.h"

namespace Extend::Pool {

Transform* GameObjPool::PoolContainer() {
    static Ref<Transform> container;
    if (Transform* t = container.Get()) return t;
    GameObject* root = GameObject::Find("/GameObjPool");
    // An existing root is reused even when it has no container child, so only the missing half of
    // the hierarchy is built.
    Transform* found = root ? root->transform()->Find("Container") : nullptr;
    if (!found) {
        if (!root) root = GameObject::Create("GameObjPool");
        GameObject* child = GameObject::Create("Container");
        child->transform()->SetParent(root->transform(), false);
        child->SetActive(false);
        found = child->transform();
    }
    // The mark goes on the root, so the container and everything parked under it survive a scene
    // change together.
    Object::DontDestroyOnLoad(root);
    container = found;
    return found;
}

std::unique_ptr<GameObjPool> GameObjPool::CreateFromTemplete(GameObject* templete, int maxCount,
                                                             bool allowIncreaseMaxCount) {
    std::unique_ptr<GameObjPool> pool(new GameObjPool());
    pool->_maxCount = maxCount;
    pool->_allowIncreaseMaxCount = allowIncreaseMaxCount;
    pool->_isCreateFromTemplete = true;
    pool->_templeteObject = templete;
    // The scene object is parked before Fill copies it, so the template itself is hidden and
    // outlives its scene like the copies do.
    if (templete) templete->transform()->SetParent(PoolContainer(), false);
    pool->Fill();
    return pool;
}

std::unique_ptr<GameObjPool> GameObjPool::CreateFromResourceObj(const Template* resourceObj, int maxCount,
                                                                bool allowIncreaseMaxCount) {
    std::unique_ptr<GameObjPool> pool(new GameObjPool());
    pool->_maxCount = maxCount;
    pool->_allowIncreaseMaxCount = allowIncreaseMaxCount;
    pool->_templeteAsset = resourceObj;
    pool->Fill();
    return pool;
}

bool GameObjPool::TemplateAlive() const {
    return _isCreateFromTemplete ? static_cast<bool>(_templeteObject) : _templeteAsset != nullptr;
}

std::string GameObjPool::TemplateName() const {
    if (GameObject* go = _templeteObject.Get()) return go->name;
    return _templeteAsset ? _templeteAsset->path() : std::string("?");
}

void GameObjPool::Fill() {
    // A failed creation ends the loop; without that exit a missing template would keep it
    // spinning, as the list would never grow. A limit of 0 or less pre-fills nothing.
    while (static_cast<int>(_pool.size()) < _maxCount)
        if (GameObject* go = CreateInstance())
            _pool.emplace_back(go);
        else
            break;
}

GameObject* GameObjPool::CreateInstance() {
    if (!TemplateAlive()) return nullptr;
    Transform* container = PoolContainer();
    GameObject* go = _isCreateFromTemplete ? Resources::Instantiate(_templeteObject.Get(), container)
                                           : Resources::Instantiate(_templeteAsset, container);
    if (go) go->SetActive(true); // stays hidden: the container is inactive
    return go;
}

GameObject* GameObjPool::Spawn(bool createIfEmpty) {
    if (!TemplateAlive()) {
        Log::Error("池模板已经被销毁，无法创建对象，请重新创建新的池对象");
        return nullptr;
    }
    GameObject* go = nullptr;
    if (!_pool.empty()) {
        go = _pool.back().Get();
        _pool.pop_back();
    }
    // A parked instance destroyed elsewhere comes out as null here and is replaced by a new copy
    // if createIfEmpty is set.
    if (!go && createIfEmpty) go = CreateInstance();
    if (!go) return nullptr;
    ++_spawnedCount;
    // Leaving the inactive container is what makes the instance visible, since its own active flag
    // was set when it was created.
    go->transform()->SetParent(nullptr, false);
    return go;
}

bool GameObjPool::Recycle(GameObject* obj) {
    if (!obj) return false;
    --_spawnedCount;
    // Only free instances count against the limit, and a limit of 0 or less means no limit. With a
    // limit of 10 and 10 already free, one more return either raises the limit to 11 or destroys
    // the object and gives false.
    if (_maxCount > 0 && static_cast<int>(_pool.size()) >= _maxCount) {
        if (!_allowIncreaseMaxCount) {
            Object::Destroy(obj);
            return false;
        }
        ++_maxCount;
        Log::Info("increase " + TemplateName() + " pool count to :" + std::to_string(_maxCount));
    }
    obj->transform()->SetParent(PoolContainer(), false);
    _pool.emplace_back(obj);
    return true;
}

void GameObjPool::CleanPool(bool destroyTemplete) {
    for (auto& ref : _pool)
        if (GameObject* go = ref.Get()) Object::Destroy(go);
    _pool.clear();
    // Keeping the template lets a later Spawn build new copies; once it is dropped, TemplateAlive
    // is false and Spawn logs an error and returns null.
    if (!destroyTemplete) return;
    if (_isCreateFromTemplete)
        if (GameObject* t = _templeteObject.Get()) Object::Destroy(t);
    _templeteObject.Reset();
    _templeteAsset = nullptr; // cached assets stay loaded; nothing else to unload here
}

} // namespace Extend::Pool
