// Gives each level load one of the listed colour moods: fog and camera background alike.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Render/Camera.h"

#include <vector>

class RandomFogColor : public Component {
public:
    RandomFogColor() { SkipFrameCallbacks(); }

    std::vector<Color> FogColors;
    Ref<Camera> mCamera;

    void Awake() override;
};
