/*
 * Sums up to kVoices sample buffers into one stereo stream. A channel is in use exactly while it
 * holds samples: Play fills the first empty one, and Stop, or Mix at the end of a one-shot,
 * empties it. VoiceSlots supplies the handles that tie later calls to the right sound.
 */
#include "Platform/Audio/SoftMixer.h"

#include <algorithm>

int SoftMixer::Slot(Voice voice) const {
    const int slot = _voices.SlotOf(voice);
    // An ended sound keeps its generation until the slot is taken again, so the handle check alone
    // would still accept its voice.
    return slot >= 0 && _channels[static_cast<size_t>(slot)].samples ? slot : -1;
}

SoftMixer::Voice SoftMixer::Play(Samples samples, bool loop, float volume) {
    // Less than one stereo frame is refused. An empty looping buffer would also keep Mix in its
    // loop forever, as `run` would stay 0.
    if (!samples || samples->size() < 2) return 0;
    for (int i = 0; i < kVoices; ++i) {
        Channel& c = _channels[static_cast<size_t>(i)];
        if (c.samples) continue;
        c.samples = std::move(samples);
        c.position = 0;
        c.volume = volume;
        c.loop = loop;
        return _voices.Take(i);
    }
    return 0;
}

void SoftMixer::Stop(Voice voice) {
    int slot = Slot(voice);
    if (slot >= 0) _channels[static_cast<size_t>(slot)].samples.reset();
}

void SoftMixer::SetVolume(Voice voice, float volume) {
    int slot = Slot(voice);
    if (slot >= 0) _channels[static_cast<size_t>(slot)].volume = volume;
}

void SoftMixer::Mix(float* out, int frames) {
    const size_t n = static_cast<size_t>(std::max(frames, 0)) * 2;
    std::fill(out, out + n, 0.0f);
    for (Channel& c : _channels) {
        if (!c.samples) continue;
        const std::vector<float>& s = *c.samples;
        // Muted voices still advance, so a paused page resumes where the sound would be.
        const float gain = _muted ? 0.0f : c.volume;
        size_t i = 0;
        while (i < n) {
            // Copies up to the end of the output or of the clip, whichever is nearer. For 2048
            // output floats, a looping clip of 1000 gives runs of 1000, 1000 and 48, and the next
            // call starts at position 48.
            size_t run = std::min(n - i, s.size() - c.position);
            for (size_t k = 0; k < run; ++k)
                out[i + k] += s[c.position + k] * gain;
            i += run;
            c.position += run;
            if (c.position < s.size()) continue;
            if (!c.loop) {
                c.samples.reset();
                break;
            }
            c.position = 0;
        }
    }
    // Clipping waits for the full sum, so voices can still cancel out: 0.8 + 0.7 - 0.6 gives 0.9,
    // where clipping midway would give 0.4.
    for (size_t i = 0; i < n; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}
