/*
 * Plays clips through an SDL output whose callback pulls mixed frames from a SoftMixer. Play first
 * turns the clip into float stereo at the rate the device opened with, keeps the result on the
 * clip for later plays, then hands the shared samples to the mixer. Frame code and callback both
 * use that mixer, so the frame's calls into it take an AudioLock. Open has to succeed before
 * anything is decoded.
 */
#include "Platform/Audio/Sdl/SdlAudioDevice.h"

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Log.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <cstring>
#include <vector>

namespace {

// Holds the output callback off while the frame changes voices (a thread on the desktop;
// on the web the callback runs between frames and the lock costs nothing).
class AudioLock {
public:
    // Device 0 means the output is not open: no callback runs, so there is nothing to hold off.
    explicit AudioLock(uint32_t device) : _device(device) {
        if (_device) SDL_LockAudioDevice(_device);
    }
    ~AudioLock() {
        if (_device) SDL_UnlockAudioDevice(_device);
    }
    // A copy would unlock the device a second time.
    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;

private:
    uint32_t _device;
};

} // namespace

SdlAudioDevice::~SdlAudioDevice() {
    // The destructor body runs before _mixer is destroyed, so the callback has ended by the time
    // the mixer it reads goes away.
    if (_device) SDL_CloseAudioDevice(_device);
}

bool SdlAudioDevice::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warningf("[Audio] no audio output (%s); playing silently", SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = Callback;
    want.userdata = this;
    // Only the rate may differ from the request; SDL converts the rest, so Callback can count on
    // float stereo.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!_device) {
        Log::Warningf("[Audio] no audio output (%s); playing silently", SDL_GetError());
        return false;
    }
    _rate = have.freq;
    // SDL opens devices paused. Mixing starts here, once _rate holds the rate Decode must convert
    // to.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::Resume() {
#ifdef __EMSCRIPTEN__
    // Resuming a running context does nothing, so no state check is needed.
    EM_ASM({
        if (Module.SDL2 && Module.SDL2.audioContext) Module.SDL2.audioContext.resume();
    });
#endif
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    // A frame is two floats, 8 bytes: a buffer of 8192 bytes asks for 1024 frames.
    device->_mixer.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

SoftMixer::Samples SdlAudioDevice::Decode(AudioClip& clip) {
    if (!_device || !clip.LoadAudioData()) return {};
    // The cast is unchecked: it relies on the device data being the float vector stored at the end
    // of this method.
    if (auto ready = clip.deviceData()) return std::static_pointer_cast<const std::vector<float>>(ready);
    if (clip.format() != AudioClip::Format::Wav) {
        Log::Errorf("[Audio] \"%s\" is not a WAV file; this build plays only WAV", clip.path().c_str());
        return {};
    }
    SDL_AudioSpec wav{};
    uint8_t* raw = nullptr;
    uint32_t length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.data().data(), static_cast<int>(clip.data().size()));
    // The 1 makes SDL close `rw` itself, whether or not the load succeeds.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wav, &raw, &length)) {
        Log::Errorf("[Audio] \"%s\" could not be decoded: %s", clip.path().c_str(), SDL_GetError());
        return {};
    }
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 2, _rate) < 0) {
        SDL_FreeWAV(raw);
        Log::Errorf("[Audio] \"%s\" cannot be converted: %s", clip.path().c_str(), SDL_GetError());
        return {};
    }
    // SDL converts in place, so the buffer must hold the largest intermediate size: going from
    // 16-bit mono to float stereo takes four times the bytes.
    std::vector<uint8_t> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(work.data(), raw, length);
    SDL_FreeWAV(raw);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
        Log::Errorf("[Audio] \"%s\" cannot be converted: %s", clip.path().c_str(), SDL_GetError());
        return {};
    }
    size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
    // Rounds down to whole stereo frames: 4003 floats become 4002. An odd count would swap left
    // and right each time a looping voice wraps.
    auto samples = std::make_shared<std::vector<float>>((bytes / sizeof(float)) & ~size_t{1});
    std::memcpy(samples->data(), work.data(), samples->size() * sizeof(float));
    clip.SetDeviceData(samples);
    return samples;
}

AudioDevice::Voice SdlAudioDevice::Play(AudioClip& clip, bool loop, float volume) {
    // Decoding comes before the lock, so a slow first play of a clip does not hold up the
    // callback.
    SoftMixer::Samples samples = Decode(clip);
    if (!samples) return 0;
    AudioLock lock(_device);
    return _mixer.Play(std::move(samples), loop, volume);
}

void SdlAudioDevice::PlayOneShot(AudioClip& clip, float volume) {
    (void)Play(clip, false, volume);
}

void SdlAudioDevice::Stop(Voice voice) {
    AudioLock lock(_device);
    _mixer.Stop(voice);
}

void SdlAudioDevice::SetVolume(Voice voice, float volume) {
    AudioLock lock(_device);
    _mixer.SetVolume(voice, volume);
}

void SdlAudioDevice::SetMuted(bool muted) {
    AudioLock lock(_device);
    _mixer.SetMuted(muted);
}
