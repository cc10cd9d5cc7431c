// One fog colour per level load, shared by the fog and the camera background.
#include "Level/RandomFogColor.h"

#include "Platform/Core/Random.h"
#include "Platform/Render/RenderSettings.h"

void RandomFogColor::Awake() {
    if (FogColors.empty()) return;
    const Color c = FogColors[static_cast<size_t>(Random::Range(0, static_cast<int>(FogColors.size())))];
    RenderSettings::current().fogColor = c;
    if (Camera* cam = mCamera.Get()) cam->backgroundColor = c;
}
