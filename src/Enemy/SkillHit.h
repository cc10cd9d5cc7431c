// What a skill effect does to the thing it touches: zombies in the fight, unbroken columns and
// cubes take the effect's damage; anything else is left alone. Shared by the lightning, the
// stink bombs and the truck, so every skill hurts by the same rules as the squad's bullets.
#pragma once

#include <cstdint>

class GameObject;
class Zombie;

class SkillHit {
public:
    // An effect's damage from its data, grown with the damage upgrade like the guns' damage
    // (times the damage level, at least the data value).
    [[nodiscard]] static int32_t Scaled(int32_t damage);

    // Hurts `target` when it is a zombie (only while it fights, as bullets do), an unbroken
    // column (with the column hit effect) or a cube. True when it was one of those.
    static bool Hit(GameObject* target, int32_t damage);
    // The zombie `target` belongs to, or null.
    [[nodiscard]] static Zombie* ZombieOf(GameObject* target);
};
