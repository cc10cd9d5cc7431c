// The headless audio device: plays nothing, counts what it was asked, so tests can check
// which sounds a run would have made.
#pragma once

#include "Platform/Audio/AudioDevice.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

class NullAudioDevice final : public AudioDevice {
public:
    Voice Play(AudioClip& clip, bool loop, float volume) override;
    void PlayOneShot(AudioClip& clip, float volume) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice /*voice*/, float /*volume*/) override {}
    void SetMuted(bool muted) override { _muted = muted; }
    [[nodiscard]] bool decodes() const override { return false; }

    [[nodiscard]] int plays() const { return _plays; }
    [[nodiscard]] int oneShots() const { return _oneShots; }
    [[nodiscard]] int stops() const { return _stops; }
    [[nodiscard]] bool muted() const { return _muted; }
    [[nodiscard]] const std::string& lastClip() const { return _lastClip; }
    // One-shots of the clip named `name` so far (the first kNames distinct names are counted).
    [[nodiscard]] int OneShotsOf(std::string_view name) const;
    static constexpr int kNames = 32;

private:
    Voice _next = 1;
    int _plays = 0, _oneShots = 0, _stops = 0;
    bool _muted = false;
    std::string _lastClip;
    // Counted by name hash, so counting allocates nothing in a steady run.
    std::array<std::pair<size_t, int>, kNames> _byName{};
    int _names = 0;
};
