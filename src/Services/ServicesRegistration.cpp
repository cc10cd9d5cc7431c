/*
 * Makes the service components known to the type registry under strings equal to their class
 * names. Six are registered by name alone, while PlaySound also binds two fields that data can
 * fill.
 */
#include "Services/ServicesRegistration.h"

#include "Platform/Resources/TypeRegistry.h"
#include "Services/GameADManager.h"
#include "Services/GameAnalyticManager.h"
#include "Services/InlandSdkTools.h"
#include "Services/PlaySound.h"
#include "Services/SoundManager.h"
#include "Services/TalvoAdSDKManager.h"
#include "Services/VibratorTool.h"

void RegisterServicesTypes() {
    TypeRegistry::Component<InlandSdkTools>("InlandSdkTools");
    TypeRegistry::Component<GameADManager>("GameADManager");
    TypeRegistry::Component<TalvoAdSDKManager>("TalvoAdSDKManager");
    TypeRegistry::Component<GameAnalyticManager>("GameAnalyticManager");
    TypeRegistry::Component<SoundManager>("SoundManager");
    TypeRegistry::Component<VibratorTool>("VibratorTool");
    TypeRegistry::Component<PlaySound>("PlaySound", [](TypeBuilder<PlaySound>& t) {
        // The clip goes through an accessor pair because data carries a path string while the
        // member is a shared clip pointer; the delay is a plain float and binds directly.
        t.Property("mAudioClip", &PlaySound::ClipPath, &PlaySound::SetClipPath)
            .Field("mdelayTime", &PlaySound::mdelayTime);
    });
}
