/*
 * Plays effects and music through audio sources held on child objects, turning clip names into
 * loaded clips on the way. Initialize has to run first, since it fills the source references and
 * applies the stored switches; until then the play methods make no sound. Effects are stopped by
 * testing SoundOn before a source is asked to play, whereas music is started regardless and
 * silenced by mute alone.
 */
#include "Services/SoundManager.h"

#include "Balance/Const.h"
#include "Balance/ResourcesPath.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/Time.h"
#include "Platform/Storage/PlayerPrefs.h"
#include "Platform/UI/UIButton.h"

AudioSource* SoundManager::MakeSource(const char* name) {
    // An existing child and its source are reused, so calling Initialize again does not pile up
    // duplicates.
    Transform* own = transform()->Find(name);
    GameObject* go = own ? own->gameObject() : GameObject::Create(name, transform());
    auto* src = go->GetComponent<AudioSource>();
    return src ? src : go->AddComponent<AudioSource>();
}

void SoundManager::Initialize() {
    _soundSource = MakeSource("_soundSource");
    _musicSource = MakeSource("_musicSource");
    _soundLinearSource = MakeSource("_soundLinearSource");
    _musicSource->loop = true;
    // With nothing stored the default 1 means on; a stored value other than 1 reads as off.
    SoundOn = PlayerPrefs::GetInt(key_soundstate, 1) == 1;
    _soundSource->SetMute(!SoundOn);
    _soundLinearSource->SetMute(!SoundOn);
    MusicOn = PlayerPrefs::GetInt(key_musicstate, 1) == 1;
    _musicSource->SetMute(!MusicOn);
    // The hook captures nothing and looks the manager up at each click, so it never holds a
    // pointer to a destroyed one.
    UIButton::clickSoundHook = [](const std::string& name) {
        if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(name);
    };
}

void SoundManager::PlayOneShot(AudioClip& clip) {
    if (SoundOn && _soundSource) _soundSource->PlayOneShot(clip);
}

void SoundManager::PlayOneShot(std::string_view name, int) {
    if (name.empty() || !SoundOn) return;
    if (auto clip = AudioClip::Load(ResourcesPath::GetSound(name))) PlayOneShot(*clip);
}

void SoundManager::PlayCoinCollect() {
    // A negative _lastCoin means no request has passed yet, so the first one is let through
    // whatever the clock says. After a chime at 2.00 s, a request at 2.05 is dropped and one at
    // 2.10 plays. Dropped requests leave the stamp alone, so a steady stream still rings
    // regularly.
    if (_lastCoin >= 0 && Time::realtimeSinceStartup - _lastCoin < kCoinGap) return;
    _lastCoin = Time::realtimeSinceStartup;
    PlayOneShot(Const::Sound::Coin_Collect);
}

float SoundManager::PlaySoundLinear(std::string_view name) {
    if (name.empty()) return 0;
    auto clip = AudioClip::Load(ResourcesPath::GetSound(name));
    if (!clip) return 0;
    if (SoundOn && _soundLinearSource) {
        _soundLinearSource->loop = false;
        _soundLinearSource->SetClip(clip);
        _soundLinearSource->Play();
    }
    return clip->length();
}

void SoundManager::PlayMusic(const std::shared_ptr<AudioClip>& clip) {
    AudioSource* src = _musicSource.Get();
    if (!src || !clip) return;
    // The source loads the new clip's data again (on a device that decodes) if an earlier
    // switch dropped it: clips are shared through the cache.
    if (const auto& old = src->clip(); old) old->UnloadAudioData();
    src->loop = true;
    src->SetClip(clip);
    src->Play();
}

void SoundManager::PlayMusic(std::string_view name) {
    if (name.empty() || !_musicSource) return;
    // Tested before loading, so asking for the current track neither reloads nor restarts it.
    if (const auto& cur = _musicSource->clip(); cur && cur->name() == name) return;
    if (auto clip = AudioClip::Load(ResourcesPath::GetSound(name))) PlayMusic(clip);
}

void SoundManager::SetSoundState(bool isOn) {
    SoundOn = isOn;
    if (_soundSource) _soundSource->SetMute(!isOn);
    if (_soundLinearSource) _soundLinearSource->SetMute(!isOn);
    PlayerPrefs::SetInt(key_soundstate, isOn ? 1 : 0);
}

void SoundManager::SetMusicState(bool isOn) {
    MusicOn = isOn;
    if (_musicSource) _musicSource->SetMute(!isOn);
    PlayerPrefs::SetInt(key_musicstate, isOn ? 1 : 0);
    // Listeners run last and therefore see the switch, the mute and the stored value already
    // changed.
    OnMusicStateChange.Invoke(isOn);
}
