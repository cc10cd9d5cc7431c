// The headless audio device: plays nothing, counts what it was asked, so tests can check
// which sounds a run would have made.
#pragma once

#include "Platform/Audio/AudioDevice.h"

#include <string>

class NullAudioDevice final : public AudioDevice {
public:
    Voice Play(AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioClip& clip, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice /*voice*/, float /*volume*/) override {}
    void SetMuted(bool muted) override { _muted = muted; }

    [[nodiscard]] int plays() const { return _plays; }
    [[nodiscard]] int oneShots() const { return _oneShots; }
    [[nodiscard]] int stops() const { return _stops; }
    [[nodiscard]] bool muted() const { return _muted; }
    [[nodiscard]] const std::string& lastClip() const { return _lastClip; }

private:
    Voice _next = 1;
    int _plays = 0, _oneShots = 0, _stops = 0;
    bool _muted = false;
    std::string _lastClip;
};
