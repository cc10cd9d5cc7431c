// Level length and difficulty weights by level range.
#pragma once

#include "Balance/LevelDifficulty.h"

#include <vector>

class LevelProbability {
public:
    static constexpr bool kRecordType = true;
    int MinLv = 0, MaxLv = 0, MinCount = 0, MaxCount = 0;
    // Uniform in [MinCount, MaxCount], both ends included.
    [[nodiscard]] int GetCount() const;
};

class LevelDifficultyInfo {
public:
    static constexpr bool kRecordType = true;
    int MinLv = 0, MaxLv = 0, Normal = 0, Medium = 0, Higher = 0;
    // Weighted draw among the three difficulties with a freshly seeded generator.
    [[nodiscard]] LevelDifficulty GetDifficulty() const;
};

class LevelConfig {
public:
    static constexpr bool kRecordType = true;

    int mMinSpecialLevelID = 0;
    int mSpecialLvIntervalCount = 0;
    int mSpecialCount = 0;
    std::vector<LevelProbability> mLevelsInfo;
    std::vector<LevelDifficultyInfo> mLevelDifficultyInfo;

    // Number of road segments of level `id`: mSpecialCount on a special level (from
    // mMinSpecialLevelID on, id % mSpecialLvIntervalCount == 1), else drawn from the row whose
    // level range holds it (else the last row); 1 (logged) without rows.
    [[nodiscard]] int GetLevelLength(int id) const;
    // The difficulty drawn for level `id` from the row whose level range holds it (else the
    // last row); Normal (logged) without rows.
    [[nodiscard]] LevelDifficulty GetDifficultType(int id) const;
};
