// Tints a zombie with one colour drawn from its list, through a property block so the
// shared materials (and their batches) stay untouched.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"

#include <vector>

class MeshRenderer;

class EnemyColor : public Component {
public:
    EnemyColor() { SkipFrameCallbacks(); }

    std::vector<Ref<MeshRenderer>> Renderers;
    std::vector<Color> RandomColors;

    void Start() override;
};
