// Our own mixing of decoded sounds into one output stream, for audio backends that give us a
// raw device (SDL2's audio in the browser): voices play a clip's samples once or looping at a
// volume each, under a master mute. No device, no locking: the backend guards the calls.
#pragma once

#include "Platform/Audio/VoiceSlots.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class SoftMixer {
public:
    using Voice = uint32_t;                                    // 0: no voice
    using Samples = std::shared_ptr<const std::vector<float>>; // interleaved stereo frames
    static constexpr int kVoices = 24;

    // Starts `samples` on a free voice; 0 when none is free or there is nothing to play.
    // The voice shares the samples, so a clip dropped while it plays is freed afterwards.
    Voice Play(Samples samples, bool loop, float volume);
    void Stop(Voice voice);
    void SetVolume(Voice voice, float volume);
    void SetMuted(bool muted) { _muted = muted; }
    // Whether `voice` still plays (a one-shot ends by itself; a reused slot is another voice).
    [[nodiscard]] bool Playing(Voice voice) const { return Slot(voice) >= 0; }

    // Fills `frames` stereo frames of `out` with the sum of the voices, clipped to -1..1.
    // Allocates nothing.
    void Mix(float* out, int frames);

private:
    struct Channel {
        Samples samples;
        size_t position = 0; // in floats
        float volume = 1;
        bool loop = false;
    };
    // The slot a current voice plays on; -1 for a stale voice or one whose sound has ended.
    [[nodiscard]] int Slot(Voice voice) const;

    std::array<Channel, kVoices> _channels{};
    VoiceSlots<kVoices> _voices;
    bool _muted = false;
};
