// Zombie horde size by level range, and the random bands that scale zombie HP.
#pragma once

#include "Shell/IRandomObject.h"

#include <vector>

class GeneratorProbability {
public:
    static constexpr bool kRecordType = true;
    int MinLv = 0, MaxLv = 0, MinCount = 0, MaxCount = 0;
    // Zombies in the horde: uniform in [MinCount, MaxCount], both ends included.
    [[nodiscard]] int GetCount() const;
};

class BossGeneratorConfig {
public:
    static constexpr bool kRecordType = true;
    std::vector<GeneratorProbability> mBossGeneratorInfo;
    // Horde size of level `id`, drawn from the row whose level range holds it (else the last
    // row); 1 (logged) without rows.
    [[nodiscard]] int GetGeneratorInfo(int id) const;
};

class GeneratorRandomProbability : public Extend::RandomTool::IRandomObject {
public:
    static constexpr bool kRecordType = true;
    float MinRatio = 0, MaxRatio = 0;
};

class BossGeneratorRandomConfig {
public:
    static constexpr bool kRecordType = true;
    std::vector<GeneratorRandomProbability> mBossGeneratorRandomInfo;
    // An HP ratio: from the first band after repeated losses, otherwise from a weighted band.
    [[nodiscard]] float GetRatio(bool loss) const;
};
