/*
 * Describes AudioSource to the type registry. The clip is exposed as its path, so setting it loads
 * the sound; volume and mute go through setters that also update a playing voice.
 */
#include "Platform/Audio/AudioTypes.h"

#include "Platform/Audio/AudioSource.h"
#include "Platform/Resources/TypeRegistry.h"

void RegisterAudioTypes() {
    TypeRegistry::Component<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
        t.Property("clip", &AudioSource::clipPath, &AudioSource::SetClipPath)
            .Property("volume", &AudioSource::volume, &AudioSource::SetVolume)
            .Property("mute", &AudioSource::mute, &AudioSource::SetMute)
            .Field("loop", &AudioSource::loop)
            .Field("playOnAwake", &AudioSource::playOnAwake)
            .Field("useScaledTime", &AudioSource::useScaledTime);
    });
}
