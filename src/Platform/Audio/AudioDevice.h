// The contract every audio backend provides (SDL2_mixer in the window, the null device in
// headless runs). Sources own voices: a voice plays one clip, once or looping, and is
// replaced or stopped by its source; one-shots overlap freely and cannot be stopped.
#pragma once

#include <cstdint>

class AudioClip;

class AudioDevice {
public:
    using Voice = uint32_t; // 0: no voice

    AudioDevice() = default;
    virtual ~AudioDevice() = default;
    // A device is one output and the voices on it: never copied.
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts `clip` on a voice of its own; 0 when it cannot play (no data, no free channel).
    virtual Voice Play(AudioClip& clip, bool loop, float volume) = 0;
    // Plays `clip` once, overlapping whatever else plays.
    virtual void PlayOneShot(AudioClip& clip, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    // Silences everything (the app in the background) without stopping it.
    virtual void SetMuted(bool muted) = 0;
    // Whether a clip's samples must be at hand to play it; a device that plays nothing times
    // clips by their headers alone.
    [[nodiscard]] virtual bool decodes() const { return true; }

    // The device sources play on; the null device until a host installs another.
    [[nodiscard]] static AudioDevice& Current();
    // Installs `device` (nullptr: the null device). The caller keeps ownership.
    static void SetCurrent(AudioDevice* device);
};
