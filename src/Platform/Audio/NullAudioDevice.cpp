#include "Platform/Audio/NullAudioDevice.h"

#include "Platform/Audio/AudioClip.h"

AudioDevice::Voice NullAudioDevice::Play(AudioClip& clip, bool /*loop*/, float /*volume*/) {
    ++_plays;
    _lastClip = clip.name();
    return _next++;
}

void NullAudioDevice::PlayOneShot(AudioClip& clip, float /*volume*/) {
    ++_oneShots;
    _lastClip = clip.name();
}

void NullAudioDevice::Stop(Voice voice) {
    if (voice != 0) ++_stops;
}
