// The SDL2_mixer audio device of the windowed host: each voice is a mixer channel, clips are
// decoded once into chunks kept on the clip. Open fails softly (no sound card: silence).
#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/VoiceSlots.h"

class MixerAudioDevice final : public AudioDevice {
public:
    ~MixerAudioDevice() override;

    // Opens the mixer; logs and returns false when there is no audio output.
    bool Open();

    Voice Play(AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioClip& clip, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetMuted(bool muted) override;

private:
    static constexpr int kChannels = 24;
    void* Chunk(AudioClip& clip);

    bool _open = false;
    VoiceSlots<kChannels> _voices;
};
