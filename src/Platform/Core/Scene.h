// A loaded scene: a name and its root objects in sibling order. The engine keeps the
// active scene and a persistent one for objects that survive scene loads.
#pragma once

#include "Platform/Core/Fwd.h"

#include <string>
#include <vector>

class Scene {
public:
    explicit Scene(std::string sceneName, bool persistent = false)
        : name(std::move(sceneName)), isPersistent(persistent) {}

    std::string name;
    const bool isPersistent;
    bool isLoaded = true;

    [[nodiscard]] const std::vector<GameObject*>& roots() const { return _roots; }
    [[nodiscard]] int rootCount() const { return static_cast<int>(_roots.size()); }

private:
    friend class Engine;
    friend class Transform;
    friend class GameObject;
    std::vector<GameObject*> _roots;
};
