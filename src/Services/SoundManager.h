// Music and sound effects through three audio sources of its own (overlapping one-shots, one
// effect at a time, looping music), with the player's sound and music switches kept in the
// key/value store. Muted music keeps playing, so switching it on resumes at once.
#pragma once

#include "Platform/Core/Ref.h"
#include "Services/ServiceEvent.h"
#include "Shell/MonoSingleton.h"

#include <memory>
#include <string>
#include <string_view>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"

class SoundManager : public MonoSingleton<SoundManager> {
public:
    SoundManager() { SkipFrameCallbacks(); }

    static constexpr const char* key_soundstate = "key_soundstate";
    static constexpr const char* key_musicstate = "key_musicstate";

    bool SoundOn = true;
    bool MusicOn = true;
    ServiceEvent<bool> OnMusicStateChange;

    // Creates the sources and reads both switches; also gives the buttons their click sound.
    void Initialize() override;
    // Plays over whatever sounds, when sound is on; `name` is a clip under "Sounds/" (an
    // empty or unknown name plays nothing) and `priority` is not used.
    void PlayOneShot(AudioClip& clip);
    void PlayOneShot(std::string_view name, int priority = 0);
    // Plays `name` alone on the linear source (when sound is on); its length either way, 0 without a clip.
    float PlaySoundLinear(std::string_view name);
    // The coin pick-up chime, at most once per kCoinGap real seconds: a horde falling at once
    // rings once, not two hundred times.
    void PlayCoinCollect();
    static constexpr double kCoinGap = 0.08;
    // Loops `clip` as the music (muted or not), freeing the previous clip's audio data; nothing
    // for a null clip or before Initialize.
    void PlayMusic(const std::shared_ptr<AudioClip>& clip);
    // Nothing when `name` is empty or already the music.
    void PlayMusic(std::string_view name);
    // Switch and store a setting at once; the music switch also tells OnMusicStateChange.
    void SetSoundState(bool isOn);
    void SetMusicState(bool isOn);

    [[nodiscard]] AudioSource* soundSource() const { return _soundSource.Get(); }
    [[nodiscard]] AudioSource* soundLinearSource() const { return _soundLinearSource.Get(); }
    [[nodiscard]] AudioSource* musicSource() const { return _musicSource.Get(); }

private:
    AudioSource* MakeSource(const char* name);

    Ref<AudioSource> _soundSource;
    Ref<AudioSource> _soundLinearSource;
    Ref<AudioSource> _musicSource;
    double _lastCoin = -1;
};
