// Creates a used skill's effect on the squad and activates it.
#pragma once

#include "Enemy/EnemyEvent.h"
#include "Shell/Singleton.h"

#include <cstdint>

class SkillBase;

class SkillManager : public Singleton<SkillManager> {
public:
    EnemyEvent<uint32_t> UseSkill; // after every effect made

    // Makes skill ID's effect from the level's pools under the squad (its root after the
    // finish), at the effect's offset, and activates it. nullptr once the run has a result, and
    // (logged) for an id the table lacks, a missing template or one without a SkillBase.
    SkillBase* Create(uint32_t ID);

private:
    friend class Singleton<SkillManager>;
    SkillManager() = default;
};
