// Creates a used skill's effect on the squad and activates it.
#pragma once

#include "Enemy/EnemyEvent.h"
#include "Shell/Singleton.h"

#include <cstdint>

class SkillBase;

class SkillManager : public Singleton<SkillManager> {
public:
    EnemyEvent<uint32_t> UseSkill; // after every effect made

    // Makes and activates skill ID's effect; nothing once the run has a result.
    SkillBase* Create(uint32_t ID);

private:
    friend class Singleton<SkillManager>;
    SkillManager() = default;
};
