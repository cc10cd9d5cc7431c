// The squad's one gunfire sound: a shot sound at the fire-rate rhythm (at most 11 a second),
// whatever the number of guns, using the strongest soldier's gun clip.
#pragma once

#include "Platform/Core/Component.h"

#include <memory>
#include <string>
#include <string_view>

class AudioClip;

class WeaponSoundUnit : public Component {
public:
    WeaponSoundUnit();
    ~WeaponSoundUnit() override;

    [[nodiscard]] bool isPlaying() const { return _beginShoot; }
    [[nodiscard]] float intervalTime() const { return _intervalTime; }
    [[nodiscard]] const std::string& clipName() const { return _clipName; }
    [[nodiscard]] int playedCount() const { return _playedCount; }

    // Plays at once, then every 1 / (fire-rate level + 1) s, the level counted up to 10.
    void StartPlay();
    void StopPlay() { _beginShoot = false; }
    // Sound name of a gun; loaded once per change, empty for silence.
    void ChangeClip(std::string_view clip);

    void Update() override;

private:
    // The one place the shot reaches the sound manager.
    void PlayShot();

    float _time = 0;
    float _intervalTime = 0.5f;
    bool _beginShoot = false;
    std::string _clipName;
    std::shared_ptr<AudioClip> _audioClip;
    int _playedCount = 0; // shots played since start-up, for tests and the sim
};
