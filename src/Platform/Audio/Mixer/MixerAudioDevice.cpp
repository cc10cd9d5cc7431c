/*
 * Plays clips through SDL_mixer, decoding each on first use and keeping the chunk on the clip.
 * Play and PlayOneShot both get their chunk from Chunk and let the mixer pick a channel. _voices
 * ties a channel to the voice given out for it, so Stop and SetVolume act only while that voice
 * still has a channel.
 */
#include "Platform/Audio/Mixer/MixerAudioDevice.h"

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <memory>

MixerAudioDevice::~MixerAudioDevice() {
    if (_open) {
        Mix_HaltChannel(-1);
        AudioClip::ReleaseDeviceData(); // cached clips outlive the device: free their chunks now
        // Comes after the chunks are released, because their deleter still calls the mixer.
        Mix_CloseAudio();
        Mix_Quit();
    }
}

bool MixerAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warningf("[Audio] no audio output (%s); playing silently", Mix_GetError());
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_AllocateChannels(kChannels);
    _open = true;
    return true;
}

void* MixerAudioDevice::Chunk(AudioClip& clip) {
    if (!_open || !clip.LoadAudioData()) return nullptr;
    if (!clip.deviceData()) {
        // This does not copy the bytes, so they must stay in place until the load below has
        // decoded them.
        SDL_RWops* rw = SDL_RWFromConstMem(clip.data().data(), static_cast<int>(clip.data().size()));
        // The 1 makes the mixer close rw, on failure as well.
        Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            Log::Errorf("[Audio] \"%s\" could not be decoded: %s", clip.path().c_str(), Mix_GetError());
            return nullptr;
        }
        // The deleter travels with the clip, so UnloadAudioData can free a chunk without knowing
        // the mixer.
        clip.SetDeviceData(std::shared_ptr<void>(chunk, [](void* c) {
            Mix_Chunk* ch = static_cast<Mix_Chunk*>(c);
            // A chunk must not be freed while a channel plays it.
            for (int i = 0; i < kChannels; ++i)
                if (Mix_GetChunk(i) == ch && Mix_Playing(i)) Mix_HaltChannel(i);
            Mix_FreeChunk(ch);
        }));
    }
    return clip.deviceData().get();
}

AudioDevice::Voice MixerAudioDevice::Play(AudioClip& clip, bool loop, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(clip));
    if (!chunk) return 0;
    // Channel -1 takes the first free one; a loop count of -1 repeats without end and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;
    // Set on each start, because a channel keeps the volume of its previous sound. With a maximum
    // of 128, 0.5 gives 64.
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    return _voices.Take(channel);
}

void MixerAudioDevice::PlayOneShot(AudioClip& clip, float volume) {
    auto* chunk = static_cast<Mix_Chunk*>(Chunk(clip));
    if (!chunk) return;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
        if (channel < kChannels) _voices.Retire(channel); // any voice that had it is over
    }
}

void MixerAudioDevice::Stop(Voice voice) {
    int channel = _voices.SlotOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void MixerAudioDevice::SetVolume(Voice voice, float volume) {
    int channel = _voices.SlotOf(voice);
    if (channel >= 0) Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

void MixerAudioDevice::SetMuted(bool muted) {
    if (!_open) return;
    // Pausing keeps each channel's position, so sounds resume where they were.
    if (muted)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}
