#include "Platform/App/Headless/EngineTypes.h"

#include "Platform/Animation/AnimationTypes.h"
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/PhysicsTypes.h"
#include "Platform/Render/RenderSettings.h"
#include "Platform/Render/RenderTypes.h"
#include "Platform/Resources/CoreTypes.h"
#include "Platform/Resources/SceneManager.h"
#include "Platform/Tween/TweenTypes.h"
#include "Platform/UI/UiTypes.h"

void RegisterEngineTypes() {
    // Base types first: derived registrations copy their bases' fields.
    RegisterCoreTypes();
    RegisterTweenTypes();
    RegisterPhysicsTypes();
    RegisterAnimationTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    RegisterUiTypes();
    // Scene files carry a "settings" object; each facility reads its own section.
    SceneManager::RegisterSettingsHandler("physics", [](const FieldNode& n) { Physics::ApplySettings(n); });
    SceneManager::RegisterSettingsHandler("render",
                                          [](const FieldNode& n) { (void)RenderSettings::Apply(n); });
}
