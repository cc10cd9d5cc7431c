// Plays clips on the current audio device: one voice of its own (Play replaces it, `loop`
// repeats it) plus overlapping one-shots. isPlaying follows the clip's length on the real
// clock (or the scaled one with useScaledTime), so headless runs see the same timing.
#pragma once

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Core/Component.h"

#include <memory>
#include <string>

class AudioClip;

class AudioSource : public Component {
public:
    AudioSource() { SkipFrameCallbacks(); }
    ~AudioSource() override;

    bool loop = false;
    bool playOnAwake = false;
    bool useScaledTime = false; // audio runs on in a paused game unless asked

    [[nodiscard]] const std::shared_ptr<AudioClip>& clip() const { return _clip; }
    void SetClip(std::shared_ptr<AudioClip> clip);
    // Field registry: the clip's resource path ("Sounds/hit"); empty clears it.
    [[nodiscard]] std::string clipPath() const;
    void SetClipPath(const std::string& path);

    [[nodiscard]] float volume() const { return _volume; }
    void SetVolume(float volume);
    // A muted source keeps playing silently, so unmuting resumes where it is.
    [[nodiscard]] bool mute() const { return _mute; }
    void SetMute(bool mute);

    // Starts the clip from the beginning on this source's voice.
    void Play();
    // Plays `clip` once over whatever this source plays; nothing while muted.
    void PlayOneShot(AudioClip& clip, float volumeScale = 1);
    void Stop();
    [[nodiscard]] bool isPlaying() const;
    // Seconds since Play (0 when stopped).
    [[nodiscard]] float time() const;

    void Awake() override;
    void OnDisable() override;

private:
    [[nodiscard]] double Now() const;
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1;
    bool _mute = false;
    bool _playing = false;
    bool _playingLoop = false;
    double _startTime = 0;
    AudioDevice::Voice _voice = 0;
};
