// The step benchmark's baseline: the bench scene as plain Bullet collision objects with no
// engine around them (no components, no transforms, no callbacks). Lives here because only
// this folder may see Bullet.
#pragma once

#include "Platform/Core/Vector3.h"

#include <memory>
#include <vector>

// Where everything starts; both the engine scene and the baseline are built from it.
struct PhysicsBenchLayout {
    std::vector<Vector3> bullets, zombies, statics, pieces;
    float bulletRadius = 0.1f;
    float bulletSpeed = 30; // along +z, wrapping at roadLength
    float zombieRadius = 0.4f;
    float zombieHeight = 1.8f;
    float zombieSpeed = 1; // along -z, wrapping at 0
    float roadLength = 100;
    Vector3 staticSize{1, 2, 1};
    Vector3 pieceSize{0.4f, 0.4f, 0.4f};
};

class BareBulletScene {
public:
    explicit BareBulletScene(const PhysicsBenchLayout& layout);
    ~BareBulletScene();
    BareBulletScene(const BareBulletScene&) = delete; // owns a Bullet world
    BareBulletScene& operator=(const BareBulletScene&) = delete;

    // Moves zombies and wraps bullets as the game would (not part of the step).
    void Move(float dt);
    // One Bullet step, then a walk over the contact manifolds (the work callbacks would need).
    void Step(float dt);
    [[nodiscard]] int touchingPairs() const { return _touching; }

    struct Impl;

private:
    std::unique_ptr<Impl> _impl;
    int _touching = 0;
};
