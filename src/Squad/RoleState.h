// What a soldier is doing; the squad and the zombies read it to decide merges and hits.
#pragma once

enum class RoleState : int {
    None = 0,
    Idle = 1,
    Running = 2,
    IdleFire = 3,
    Die = 4,
    Celebrate = 5,
};
