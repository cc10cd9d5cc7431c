/*
 * Creates the camera and the light and sets fog and ambient light in one call. The stage supplies
 * the camera's pose, its field of view and the fog distances; the colours and the light's angle
 * are fixed here.
 */
#include "SceneStage.h"

#include "Platform/Core/Color.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Transform.h"
#include "Platform/Render/Camera.h"
#include "Platform/Render/Light.h"
#include "Platform/Render/RenderSettings.h"

void BuildSceneStage(const SceneStage& stage) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition(stage.cameraPosition);
    cam->transform()->SetEulerAngles(stage.cameraAngles);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = stage.fieldOfView;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.95f);
    GameObject* sun = GameObject::Create("Light");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->intensity = 0.9f;
    RenderSettings& rs = RenderSettings::current();
    rs.fog = true;
    // Copied from the camera, so a new sky colour has to be changed in one place only.
    rs.fogColor = camera->backgroundColor;
    rs.fogStartDistance = stage.fogStart;
    rs.fogEndDistance = stage.fogEnd;
    rs.ambientLight = Color(0.45f, 0.45f, 0.5f);
}
