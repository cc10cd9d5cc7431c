#include "Platform/App/Headless/EngineTypes.h"

#include "Platform/Animation/AnimationTypes.h"
#include "Platform/Audio/AudioTypes.h"
#include "Platform/Physics/PhysicsTypes.h"
#include "Platform/Render/RenderTypes.h"
#include "Platform/Resources/CoreTypes.h"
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
}
