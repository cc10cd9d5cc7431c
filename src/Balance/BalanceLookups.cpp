// The lookup rules of the balance assets: range rows, weighted picks and random draws.
#include "Balance/BossGeneratorConfig.h"
#include "Balance/LevelConfig.h"
#include "Balance/LevelDiffIDsConfig.h"
#include "Balance/RoleNumberConfigs.h"
#include "Balance/UpgradeCoinConfig.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Random.h"
#include "Shell/RandomHelper.h"

#include <algorithm>

using Extend::RandomTool::RandomHelper;

namespace {
// The first row whose [MinLv, MaxLv] holds `id`, else the last row; nullptr for no rows.
template <class Row> const Row* RowFor(const std::vector<Row>& rows, int id, const char* asset) {
    if (rows.empty()) {
        Log::Errorf("[Balance] %s has no rows", asset);
        return nullptr;
    }
    // List order decides: where ranges overlap the earlier row wins. With rows 1..5 and 6..10, id
    // 7 gets the second row, and so do 12 and 0, because an id below the first range also falls
    // through to the last row. The pointer refers into the list and is valid while the list is
    // unchanged.
    for (const Row& r : rows)
        if (r.MinLv <= id && id <= r.MaxLv) return &r;
    return &rows.back();
}

// Returned by value, so each caller owns its stream and no generator state carries over to the
// next draw.
RandomStream FreshGenerator() {
    return RandomStream(static_cast<uint32_t>(RandomHelper::GetRandomSeed()));
}
} // namespace

int UpgradeCoinConfig::GetUpgradeCost(int curLv) const {
    if (UpgradCoins.empty()) {
        Log::Error("[Balance] UpgradeCoinConfig has no prices");
        return 0;
    }
    // The price for level n sits at index n - 1. With three prices, level 2 reads index 1, level 0
    // reads index 0 and level 9 reads index 2. The empty check above must come first, or the upper
    // bound would be -1.
    int i = std::clamp(curLv - 1, 0, static_cast<int>(UpgradCoins.size()) - 1);
    return UpgradCoins[static_cast<size_t>(i)];
}

// The integer Range leaves out its upper end, hence the + 1: counts 3..5 call Range(3, 6).
int LevelProbability::GetCount() const {
    return Random::Range(MinCount, MaxCount + 1);
}
int GeneratorProbability::GetCount() const {
    return Random::Range(MinCount, MaxCount + 1);
}

// Each difficulty scores its weight plus its own draw below the total, and the highest score wins,
// so the odds are not simply proportional to the weights. Weights 70, 20, 10 with draws 10, 75, 50
// score 81, 96, 61 and give Medium. Weights 100, 0, 0 always give Normal, and so do three zeros,
// by the tie rule.
LevelDifficulty LevelDifficultyInfo::GetDifficulty() const {
    const int w[3] = {Normal, Medium, Higher};
    const int total = Normal + Medium + Higher;
    RandomStream gen = FreshGenerator();
    int best = 0;
    long long bestScore = 0;
    for (int d = 0; d < 3; ++d) {
        int r = total > 0 ? gen.Range(0, total) : 0;
        long long score = static_cast<long long>(w[d]) + r + 1;
        if (d == 0 || score > bestScore) { // ties keep the earlier difficulty
            best = d;
            bestScore = score;
        }
    }
    // The index becomes the enumerator, so w must keep the enumerators' order.
    return static_cast<LevelDifficulty>(best);
}

int LevelConfig::GetLevelLength(int id) const {
    // The remainder keeps the sign of id; an interval of 0 leaves id itself.
    int remainder = mSpecialLvIntervalCount == 0 ? id : id % mSpecialLvIntervalCount;
    // With a first special level of 10 and an interval of 5, levels 11 and 16 are special but 6 is
    // not. An interval of 1 makes no level special, as the remainder is 0; an interval of 0 leaves
    // level 1 as the sole candidate.
    if (id >= mMinSpecialLevelID && remainder == 1) return mSpecialCount;
    const LevelProbability* row = RowFor(mLevelsInfo, id, "LevelConfig.mLevelsInfo");
    return row ? row->GetCount() : 1;
}

// Every call draws again, so two calls for one level can disagree.
LevelDifficulty LevelConfig::GetDifficultType(int id) const {
    const LevelDifficultyInfo* row = RowFor(mLevelDifficultyInfo, id, "LevelConfig.mLevelDifficultyInfo");
    return row ? row->GetDifficulty() : LevelDifficulty::Normal;
}

std::vector<int> LevelDiffIDsConfig::GetDIffIDs(LevelDifficulty type, int count) const {
    const std::vector<int>& pool =
        type == LevelDifficulty::Higher ? mHigher : (type == LevelDifficulty::Medium ? mMedium : mNormal);
    std::vector<int> ids;
    // Must precede reserve, where a negative count would turn into a huge size.
    if (count <= 0) return ids;
    if (pool.empty()) {
        Log::Errorf("[Balance] LevelDiffIDsConfig has no segments for difficulty %d", static_cast<int>(type));
        return ids;
    }
    ids.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        RandomStream gen = FreshGenerator(); // a fresh seed for every draw
        // Draws don't remove from the pool, so an id can repeat.
        ids.push_back(pool[static_cast<size_t>(gen.Range(0, static_cast<int>(pool.size())))]);
    }
    return ids;
}

int BossGeneratorConfig::GetGeneratorInfo(int id) const {
    const GeneratorProbability* row = RowFor(mBossGeneratorInfo, id, "BossGeneratorConfig");
    return row ? row->GetCount() : 1;
}

float BossGeneratorRandomConfig::GetRatio(bool loss) const {
    if (mBossGeneratorRandomInfo.empty()) {
        Log::Error("[Balance] BossGeneratorRandomConfig has no bands");
        return 1.0f;
    }
    // After a loss the list order matters, not the weights: the front band is used.
    const GeneratorRandomProbability* band =
        loss ? &mBossGeneratorRandomInfo.front()
             : RandomHelper::GetRandomOne_TrueRatio(mBossGeneratorRandomInfo);
    return Random::Range(band->MinRatio, band->MaxRatio);
}

int TargetRoleDataConfig::GetDataByLevelID(int levelID) const {
    for (const TargetRoleInfo& row : mData) {
        // MinLevelID works as the upper end of a row, so rows must ascend. With rows 5 and 10,
        // level 3 uses row 5, level 6 uses row 10 and level 11 gets the fallback of 2.
        if (row.MinLevelID < levelID) continue;
        if (row.Info.empty()) {
            Log::Errorf("[Balance] TargetRoleDataConfig row %d has no numbers", row.MinLevelID);
            return 2;
        }
        return RandomHelper::GetRandomOne_TrueRatio(row.Info)->number;
    }
    return 2;
}

int InitRoleNumberConfig::GetDataByLevelID(int levelID) const {
    for (const InitRoleNumberInfo& row : mData)
        if (row.MinLevelID >= levelID) return row.number;
    return 2;
}

int TargetHPPreConfig::GetDataByLevelID(int levelID) const {
    if (mData.empty()) {
        Log::Error("[Balance] TargetHPPreConfig has no rows");
        return 1;
    }
    for (const TargetRolePre& row : mData)
        if (row.MaxLevelID >= levelID) return row.Pre;
    // Levels past the last row keep its multiplier, unlike the two lookups above, which fall back
    // to 2.
    return mData.back().Pre;
}
