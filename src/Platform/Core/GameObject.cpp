/*
 * Builds game objects, attaches components to them, switches them on and off, and looks them up by
 * name or path. Objects form a tree through their transforms, and activation, deactivation and
 * searches all walk that tree. Each object keeps its own active flag plus a cached one that also
 * reflects its ancestors; the flags are refreshed first and the engine's enable or disable calls
 * follow. An object marked as building gets flag updates only, until FinishBuilding runs the
 * activation pass.
 */
#include "Platform/Core/GameObject.h"

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"

GameObject::GameObject() {
    // The transform is put in directly rather than through AddComponent, so it is the first
    // component and is not included in the count of added ones.
    _transform = new Transform();
    _transform->_gameObject = this;
    _components.push_back(_transform);
}

// Deletes the components, the transform among them; child objects are not deleted here.
GameObject::~GameObject() {
    for (Component* c : _components)
        delete c;
}

GameObject* GameObject::Create(std::string objectName, Transform* parent) {
    auto* go = new GameObject();
    go->name = std::move(objectName);
    Engine& engine = Engine::Current();
    engine.Register(go);
    go->_scene = &engine.activeScene();
    go->_scene->_roots.push_back(go);
    if (parent) {
        // A child made under a tree still being built joins that build, so its callbacks wait for
        // the same FinishBuilding.
        go->_building = parent->gameObject()->_building;
        go->_transform->SetParent(parent, false);
    }
    return go;
}

GameObject* GameObject::CreateForBuilding(std::string objectName, Transform* parent) {
    auto* go = new GameObject();
    go->name = std::move(objectName);
    // Set before parenting, so the object counts as building even under a finished parent.
    go->_building = true;
    Engine& engine = Engine::Current();
    engine.Register(go);
    go->_scene = &engine.activeScene();
    go->_scene->_roots.push_back(go);
    if (parent) go->_transform->SetParent(parent, false);
    return go;
}

void GameObject::FinishBuilding() {
    // Clear the flag on the whole tree first so callbacks see a finished hierarchy.
    struct Local {
        static void Clear(GameObject* g) {
            g->_building = false;
            for (Transform* t : g->_transform->_children)
                Clear(t->gameObject());
        }
    };
    Local::Clear(this);
    Transform::NoteChange(_transform);
    Transform::NoteChange(_transform->parent());
    // A tree left inactive gets no callbacks now; a later SetActive(true) delivers them.
    if (_activeInHierarchy) Activate();
}

bool GameObject::IsLive(const Component* c) {
    return !c->_destroyRequested;
}
int GameObject::ChildCount() const {
    return _transform->childCount();
}
GameObject* GameObject::Child(int index) const {
    return _transform->GetChild(index)->gameObject();
}
GameObject* GameObject::ParentObject() const {
    return _transform->parent() ? _transform->parent()->gameObject() : nullptr;
}

// Takes ownership. When the object is already being destroyed the component is refused and freed
// with the parameter. Enabling comes last, so callbacks find the component attached and the
// version already raised.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (_destroyRequested) {
        Log::Errorf("[Core] AddComponent on destroyed object \"%s\"", name.c_str());
        return nullptr;
    }
    Component* c = component.release();
    c->_gameObject = this;
    _components.push_back(c);
    ++s_componentAdds;
    ComponentsChanged();
    if (activeInHierarchy()) Engine::Current().EnableComponent(c);
    return c;
}

void GameObject::ComponentsChanged() {
    ++_componentsVersion;
    Transform::NoteChange(_transform);
}

// Updates flags only and runs no callbacks, so the whole subtree is consistent before the first
// one fires.
void GameObject::RefreshHierarchyActive(bool parentActive) {
    _activeInHierarchy = parentActive && _activeSelf;
    for (Transform* t : _transform->_children)
        t->gameObject()->RefreshHierarchyActive(_activeInHierarchy);
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value || _destroyRequested) return;
    _activeSelf = value;
    Transform::NoteChange(_transform);
    Transform* parent = _transform->parent();
    bool parentActive = parent ? parent->gameObject()->_activeInHierarchy : true;
    bool was = _activeInHierarchy;
    RefreshHierarchyActive(parentActive);
    // Under an inactive parent, SetActive(true) changes the object's own flag but the hierarchy
    // flag stays false before and after, so nothing is enabled. Activating the parent later picks
    // it up.
    if (was == _activeInHierarchy || _building) return;
    if (_activeInHierarchy)
        Activate();
    else
        Deactivate(true);
}

void GameObject::Activate() {
    Engine& engine = Engine::Current();
    // Callbacks may add components or children, or deactivate us: re-check as we go.
    for (size_t i = 0; i < _components.size(); ++i) {
        if (!_activeInHierarchy || _destroyRequested) return;
        Component* c = _components[i];
        if (!c->_destroyRequested) engine.EnableComponent(c);
    }
    for (size_t i = 0; i < _transform->_children.size(); ++i) {
        if (!_activeInHierarchy || _destroyRequested) return;
        GameObject* child = _transform->_children[i]->gameObject();
        if (child->_activeInHierarchy && !child->_destroyRequested) child->Activate();
    }
}

void GameObject::Deactivate(bool stopRoutines) {
    Engine& engine = Engine::Current();
    for (size_t i = 0; i < _components.size(); ++i)
        engine.DisableComponent(_components[i], stopRoutines);
    for (size_t i = 0; i < _transform->_children.size(); ++i)
        _transform->_children[i]->gameObject()->Deactivate(stopRoutines);
}

// Offers the message to every live component, not just the first that handles it, and stops early
// if a handler gets this object destroyed.
bool GameObject::SendMessage(std::string_view method, std::string_view text) {
    bool handled = false;
    for (size_t i = 0; i < _components.size(); ++i) {
        Component* c = _components[i];
        if (!c->_destroyRequested && c->OnMessage(method, text)) handled = true;
        if (_destroyRequested) break;
    }
    if (!handled)
        Log::Errorf("[Core] SendMessage \"%.*s\" has no receiver on \"%s\"", static_cast<int>(method.size()),
                    method.data(), name.c_str());
    return handled;
}

namespace {
GameObject* FindChildPath(GameObject* from, std::string_view path) {
    if (path.empty()) return from;
    Transform* t = from->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Depth-first, parent before children. An inactive or destroyed object hides its whole subtree.
GameObject* FindByName(GameObject* go, std::string_view name) {
    if (!go->activeInHierarchy() || !go->IsAlive()) return nullptr;
    if (go->name == name) return go;
    for (int i = 0; i < go->transform()->childCount(); ++i)
        if (GameObject* r = FindByName(go->transform()->GetChild(i)->gameObject(), name)) return r;
    return nullptr;
}
} // namespace

GameObject* GameObject::Find(std::string_view path) {
    if (!Engine::Exists() || path.empty()) return nullptr;
    Engine& engine = Engine::Current();
    Scene* scenes[] = {&engine.activeScene(), &engine.persistentScene()};
    bool rooted = path.front() == '/';
    if (rooted) path.remove_prefix(1);
    std::string_view first = path.substr(0, path.find('/'));
    // "/A/B/C" gives first "A" and rest "B/C"; "A" alone leaves rest empty, which means the root
    // itself.
    std::string_view rest = first.size() < path.size() ? path.substr(first.size() + 1) : std::string_view{};
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->roots()) {
            if (!root->IsAlive()) continue;
            if (root->name == first) {
                GameObject* r = FindChildPath(root, rest);
                // A leading slash also finds inactive objects; without it the target must be
                // active.
                if (r && r->IsAlive() && (rooted || r->activeInHierarchy())) return r;
            }
        }
    }
    if (rooted) return nullptr;
    // A plain name: the first active object with that name anywhere, then the relative path.
    for (Scene* scene : scenes)
        for (GameObject* root : scene->roots())
            if (GameObject* r = FindByName(root, first)) {
                // If the remaining path leads nowhere or to an inactive object, the search moves
                // on to the next root.
                GameObject* target = FindChildPath(r, rest);
                if (target && target->activeInHierarchy()) return target;
            }
    return nullptr;
}
