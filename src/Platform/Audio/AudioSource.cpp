/*
 * Drives one voice on the current device and keeps its own clock beside it. Play stops the old
 * voice, starts a new one and notes the time; isPlaying and time are worked out from that note,
 * not asked of the device.
 */
#include "Platform/Audio/AudioSource.h"

#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Core/Time.h"

AudioSource::~AudioSource() {
    Stop();
}

void AudioSource::Awake() {
    if (playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    _clip = std::move(clip);
}

std::string AudioSource::clipPath() const {
    return _clip ? _clip->path() : std::string();
}

void AudioSource::SetClipPath(const std::string& path) {
    SetClip(path.empty() ? nullptr : AudioClip::Load(path));
}

void AudioSource::SetVolume(float volume) {
    _volume = Mathf::Clamp01(volume);
    // The volume is stored even while muted, so unmuting brings back the latest value.
    if (_voice) AudioDevice::Current().SetVolume(_voice, _mute ? 0 : _volume);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    if (_voice) AudioDevice::Current().SetVolume(_voice, _mute ? 0 : _volume);
}

double AudioSource::Now() const {
    return useScaledTime ? static_cast<double>(Time::time) : Time::realtimeSinceStartup;
}

void AudioSource::Play() {
    Stop();
    if (!_clip) return;
    AudioDevice& device = AudioDevice::Current();
    // A device that does not decode skips the load, so header-only clips can still be timed.
    if (device.decodes() && !_clip->LoadAudioData()) return;
    _voice = device.Play(*_clip, loop, _mute ? 0 : _volume);
    // Set even when the device returned voice 0, so timing does not depend on a free channel.
    _playing = true;
    // Copied, so changing loop midway does not alter isPlaying for the voice already started.
    _playingLoop = loop;
    _startTime = Now();
}

void AudioSource::PlayOneShot(AudioClip& clip, float volumeScale) {
    AudioDevice& device = AudioDevice::Current();
    if (_mute || (device.decodes() && !clip.LoadAudioData())) return;
    device.PlayOneShot(clip, _volume * Mathf::Clamp01(volumeScale));
}

void AudioSource::Stop() {
    if (_voice) AudioDevice::Current().Stop(_voice);
    _voice = 0;
    _playing = false;
}

float AudioSource::time() const {
    if (!_playing) return 0;
    return static_cast<float>(Now() - _startTime);
}

bool AudioSource::isPlaying() const {
    if (!_playing || !_clip) return false;
    return _playingLoop || Now() - _startTime < static_cast<double>(_clip->length());
}
