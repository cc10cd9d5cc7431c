// Keeps its object across scene loads from the moment it starts.
#pragma once

#include "Platform/Core/Component.h"

class DontDestroy : public Component {
public:
    DontDestroy() { SkipFrameCallbacks(); }
    void Start() override { Object::DontDestroyOnLoad(gameObject()); }
};
