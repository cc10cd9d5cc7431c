// A burst of coloured quads flying out of the transform (merge, hit and victory effects):
// `count` particles at `speed` in random directions, pulled by `gravity`, fading out over
// `lifetime` seconds of scaled time. Storage is sized on Play, so replays allocate nothing.
#pragma once

#include "Platform/Core/Color.h"
#include "Platform/Core/Component.h"
#include "Platform/Core/Vector3.h"
#include "Platform/Render/EnabledList.h"

#include <vector>

class ParticleBurst : public Component {
public:
    ParticleBurst() = default;

    int count = 20;
    float speed = 4;
    float lifetime = 0.8f;
    float size = 0.2f;
    Color color = Color::white();
    float gravity = 9.81f; // downward acceleration, units per second squared
    bool playOnEnable = false;

    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
    };

    // Starts a new burst from the current position (any running one is replaced).
    void Play();
    void Stop();
    [[nodiscard]] bool isPlaying() const { return _alive > 0; }
    [[nodiscard]] const std::vector<Particle>& particles() const { return _particles; }
    [[nodiscard]] int aliveCount() const { return _alive; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override; // advances the particles on the scaled clock

    [[nodiscard]] static const EnabledList<ParticleBurst>& enabledBursts() {
        return EnabledList<ParticleBurst>::Of();
    }

private:
    std::vector<Particle> _particles;
    int _alive = 0;
    EnabledList<ParticleBurst>::Slot _listSlot;
};
