#include "Shell/RoutineHost.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"

Component* MainRoutineHost() {
    GameObject* main = GameObject::Find("Main");
    // The transform lives exactly as long as the object; any component would do.
    return main ? main->transform() : nullptr;
}
