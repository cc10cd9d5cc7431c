// The audio device over SDL2's plain audio output and our own mixing (the browser build has
// no SDL2_mixer): WAV clips are decoded once by SDL into float stereo at the output rate and
// kept on the clip; the output callback sums the voices. Open fails softly (silence).
#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/SoftMixer.h"

#include <cstdint>

class SdlAudioDevice final : public AudioDevice {
public:
    ~SdlAudioDevice() override;

    // Opens the output; logs and returns false when there is none.
    bool Open();
    // Starts the output where it waits for a user gesture (a browser's audio context).
    void Resume();

    Voice Play(AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioClip& clip, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetMuted(bool muted) override;

private:
    static void Callback(void* self, uint8_t* stream, int bytes);
    SoftMixer::Samples Decode(AudioClip& clip);

    uint32_t _device = 0;
    int _rate = 44100;
    SoftMixer _mixer;
};
