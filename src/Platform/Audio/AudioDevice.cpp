/*
 * Holds the one device that sources play on, without owning it, and answers with a silent one
 * otherwise.
 */
#include "Platform/Audio/AudioDevice.h"

#include "Platform/Audio/NullAudioDevice.h"

namespace {
NullAudioDevice& Fallback() {
    static NullAudioDevice device;
    return device;
}
AudioDevice* g_current = nullptr;
} // namespace

AudioDevice& AudioDevice::Current() {
    return g_current ? *g_current : Fallback();
}

void AudioDevice::SetCurrent(AudioDevice* device) {
    g_current = device;
}
