// A scene object: name, tag, layer, active flag, a Transform and a list of components.
// Created through GameObject::Create (the engine owns it) and removed with Object::Destroy.
#pragma once

#include "Platform/Core/Fwd.h"
#include "Platform/Core/Object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class GameObject final : public Object {
public:
    // A new active object at the scene root (or under `parent`, keeping local identity).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // Scene-root lookup by path ("/UIRoot", "/UIRoot/Top") or, without a leading slash, the
    // first active object with that name (or relative path) in any loaded scene.
    [[nodiscard]] static GameObject* Find(std::string_view pathOrName);

    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    [[nodiscard]] Transform* transform() const { return _transform; }
    [[nodiscard]] Scene* scene() const { return _scene; }
    [[nodiscard]] bool activeSelf() const { return _activeSelf; }
    [[nodiscard]] bool activeInHierarchy() const { return _activeInHierarchy && !_building; }
    void SetActive(bool value);
    [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<Args>(args)...))));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    template <class T> [[nodiscard]] T* GetComponent() const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && IsLive(c)) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (Component* c : _components)
            if (auto* t = dynamic_cast<T*>(c); t && IsLive(c)) out.push_back(t);
    }
    template <class T> [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <class T> [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<Component*>& components() const { return _components; }
    // Changes whenever a component is added, queued for destruction or removed: lets systems
    // keep what they looked up on this object until then.
    [[nodiscard]] uint32_t componentsVersion() const { return _componentsVersion; }
    // Counts components added to any object, from 1: what was learned of every object's
    // components (nobody answers a callback) holds while it is unchanged.
    [[nodiscard]] static uint64_t componentAdds() { return s_componentAdds; }

    // Calls `method` on every component that answers it (Component::OnMessage). Logs an error
    // and returns false when none does.
    bool SendMessage(std::string_view method, std::string_view text = {});

    // Objects under construction (template instancing) get no lifecycle callbacks until
    // FinishBuilding runs them for the whole tree, so every field is set before Awake.
    static GameObject* CreateForBuilding(std::string name, Transform* parent);
    void FinishBuilding();
    [[nodiscard]] bool isBuilding() const { return _building; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject();

    [[nodiscard]] static bool IsLive(const Component* c);
    // Hierarchy access for the templates above without needing Transform's definition.
    [[nodiscard]] int ChildCount() const;
    [[nodiscard]] GameObject* Child(int index) const;
    [[nodiscard]] GameObject* ParentObject() const;
    void Activate();                    // became active in hierarchy: Awake/OnEnable down the tree
    void Deactivate(bool stopRoutines); // became inactive or destroyed: OnDisable down the tree
    void RefreshHierarchyActive(bool parentActive);
    void ComponentsChanged(); // bumps the version and tells a watcher of the object

    Transform* _transform = nullptr;
    std::vector<Component*> _components; // owned; index 0 is the Transform
    Scene* _scene = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _building = false;
    bool _destroyQueued = false; // queued on its own (not only as part of a destroyed parent)
    int _storeIndex = -1;        // position in the engine's object store
    uint32_t _componentsVersion = 0;
    static inline uint64_t s_componentAdds = 1;
};

#include "Platform/Core/Transform.h"

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0, n = ChildCount(); i < n; ++i)
        if (T* t = Child(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents(out);
    for (int i = 0, n = ChildCount(); i < n; ++i)
        Child(i)->GetComponentsInChildren(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}
