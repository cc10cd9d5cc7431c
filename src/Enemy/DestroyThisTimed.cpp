// Timed self-destruction for effect leftovers.
#include "Enemy/DestroyThisTimed.h"

#include "Platform/Core/GameObject.h"

void DestroyThisTimed::Start() {
    Object::Destroy(gameObject(), destroyTime > 0 ? destroyTime : 0);
}
