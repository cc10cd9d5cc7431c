// Root component of every skill effect template: where the effect sits under the squad and
// what it does once made.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Vector3.h"

class SkillBase : public Component {
public:
    Vector3 mOffset{0, 0, 0}; // local position under the parent

    virtual void Activation() {}

protected:
    // The effect is done: back to the level's pool when it came from one, else destroyed.
    void RecycleEffect();
};
