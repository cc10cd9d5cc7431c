// Segment numbers available for each difficulty.
#pragma once

#include "Balance/LevelDifficulty.h"

#include <vector>

class LevelDiffIDsConfig {
public:
    static constexpr bool kRecordType = true;

    std::vector<int> mNormal, mMedium, mHigher;

    // `count` segment numbers of the difficulty, drawn with replacement; none when count <= 0,
    // none (logged) when the difficulty has no segments.
    [[nodiscard]] std::vector<int> GetDIffIDs(LevelDifficulty type, int count) const;
};
