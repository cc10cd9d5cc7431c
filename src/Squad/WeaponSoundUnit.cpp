// Shared gunfire sound: one clip at the fire-rate rhythm, loaded once per clip change.
#include "Squad/WeaponSoundUnit.h"

#include "Balance/ResourcesPath.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Core/Mathf.h"
#include "Platform/Core/Time.h"
#include "Player/PlayerData.h"
#include "Services/SoundManager.h"

#include <algorithm>

namespace {
// Frame times are float sums of 1/60 s: a shot due "now" may read a hair early.
constexpr float kDueSlack = 1e-4f;
} // namespace

WeaponSoundUnit::WeaponSoundUnit() = default;
WeaponSoundUnit::~WeaponSoundUnit() = default;

void WeaponSoundUnit::StartPlay() {
    const int level = std::min(static_cast<int>(PlayerData::Instance().FireRateLv), 10);
    _intervalTime = std::clamp(1.0f / static_cast<float>(level + 1), 0.0f, 1.0f);
    _beginShoot = true;
    _time = Time::time - _intervalTime;
}

void WeaponSoundUnit::ChangeClip(std::string_view clip) {
    if (clip == _clipName) return;
    _clipName = clip;
    _audioClip = clip.empty() ? nullptr : AudioClip::Load(ResourcesPath::GetSound(clip));
}

void WeaponSoundUnit::Update() {
    if (!_beginShoot || Time::time - _time + kDueSlack < _intervalTime) return;
    _time = Time::time;
    if (_audioClip) PlayShot();
}

void WeaponSoundUnit::PlayShot() {
    ++_playedCount;
    if (SoundManager* s = SoundManager::Instance()) s->PlayOneShot(*_audioClip);
}
