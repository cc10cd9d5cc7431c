/*
 * Records sound requests instead of playing them: each call bumps a counter, and one-shots are
 * also tallied by clip name hash in a fixed table that OneShotsOf searches.
 */
#include "Platform/Audio/NullAudioDevice.h"

#include "Platform/Audio/AudioClip.h"

#include <functional>

AudioDevice::Voice NullAudioDevice::Play(AudioClip& clip, bool /*loop*/, float /*volume*/) {
    ++_plays;
    _lastClip = clip.name();
    // Voices count up from 1, since 0 means no voice and Stop does not count it.
    return _next++;
}

void NullAudioDevice::PlayOneShot(AudioClip& clip, float /*volume*/) {
    ++_oneShots;
    _lastClip = clip.name();
    const size_t h = std::hash<std::string_view>{}(clip.name());
    for (int i = 0; i < _names; ++i)
        if (_byName[static_cast<size_t>(i)].first == h) {
            ++_byName[static_cast<size_t>(i)].second;
            return;
        }
    // With the table full, a new name still raises _oneShots, but OneShotsOf answers 0 for it.
    if (_names < kNames) _byName[static_cast<size_t>(_names++)] = {h, 1};
}

int NullAudioDevice::OneShotsOf(std::string_view name) const {
    const size_t h = std::hash<std::string_view>{}(name);
    for (int i = 0; i < _names; ++i)
        if (_byName[static_cast<size_t>(i)].first == h) return _byName[static_cast<size_t>(i)].second;
    return 0;
}

void NullAudioDevice::Stop(Voice voice) {
    if (voice != 0) ++_stops;
}
