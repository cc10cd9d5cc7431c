#include "Platform/Render/ParticleBurst.h"

#include "Platform/Core/Mathf.h"
#include "Platform/Core/Random.h"
#include "Platform/Core/Time.h"
#include "Platform/Core/Transform.h"

#include <algorithm>

namespace {
// Effects keep their own stream: drawing from the shared generator would make a run's game
// draws depend on which effects happened to play.
RandomStream& EffectRandom() {
    static RandomStream stream(0x5eed);
    return stream;
}
} // namespace

void ParticleBurst::OnEnable() {
    _listSlot.Join(this);
    if (playOnEnable) Play();
}

void ParticleBurst::OnDisable() {
    _listSlot.Leave();
    Stop();
}

void ParticleBurst::Play() {
    int n = std::clamp(count, 0, 1000);
    _particles.resize(static_cast<size_t>(n));
    Vector3 origin = transform()->position();
    for (Particle& p : _particles) {
        // A random direction in the upper half, so bursts read as splashes off the road.
        Vector3 d{EffectRandom().Range(-1.0f, 1.0f), EffectRandom().Range(0.2f, 1.0f),
                  EffectRandom().Range(-1.0f, 1.0f)};
        p.position = origin;
        p.velocity = d.normalized() * speed * EffectRandom().Range(0.5f, 1.0f);
        p.age = 0;
    }
    _alive = n;
}

void ParticleBurst::Stop() {
    _alive = 0;
}

void ParticleBurst::Update() {
    if (_alive == 0) return;
    float dt = Time::deltaTime;
    _alive = 0;
    for (Particle& p : _particles) {
        if (p.age >= lifetime) continue;
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        if (p.age < lifetime) ++_alive;
    }
}
