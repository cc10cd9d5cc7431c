// The camera, sun and fog the windowed app's code-built scenes stand in (TestScenes, SkillScene):
// one light blue sky the fog fades into, so far things melt into it as they do in the game.
#pragma once

#include "Platform/Core/Vector3.h"

struct SceneStage {
    Vector3 cameraPosition;
    Vector3 cameraAngles; // degrees
    float fieldOfView = 60;
    float fogStart = 30, fogEnd = 80;
};

// Creates "Main Camera" (tagged MainCamera) and "Light", and sets the scene's fog and ambient light.
void BuildSceneStage(const SceneStage& stage);
