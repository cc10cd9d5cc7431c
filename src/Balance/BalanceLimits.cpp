// One pass over the loaded balance assets: each bound checked in place, each fault logged
// as "[Balance] Config/<Asset>: <field path>: <what>".
#include "Balance/BalanceLimits.h"

#include "Balance/Const.h"
#include "Balance/ScriptConfigManager.h"
#include "Platform/Core/Log.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Each asset gets its own instance: a method repairs the value through the reference it is given,
// logs one line and adds one to changed. Nothing is returned, so the caller reads changed at the
// end.
class Bounds {
public:
    // The pointer is kept, not a copy of the text, so the string must outlive the object; Apply
    // passes literals.
    explicit Bounds(const char* asset) : _asset(asset) {}

    // Both ends are allowed values, and lo must not exceed hi or std::clamp is undefined. A Weight
    // of -5 held to 0..1000000 becomes 0.
    void Int(int& v, int lo, int hi, const std::string& field) {
        if (v >= lo && v <= hi) return;
        const int to = std::clamp(v, lo, hi);
        // Logged before the assignment, while v still holds the loaded value.
        Log::Errorf("[Balance] %s: %s: %d is outside %d..%d; %d is used", _asset, field.c_str(), v, lo, hi,
                    to);
        v = to;
        ++changed;
    }
    void Float(float& v, float lo, float hi, const std::string& field) {
        if (v >= lo && v <= hi) return; // false for NaN too
        // std::clamp would hand NaN back, since every comparison with it is false, so NaN is sent
        // to lo explicitly. An infinity clamps to the nearer end like any large number.
        const float to = std::isnan(v) ? lo : std::clamp(v, lo, hi);
        Log::Errorf("[Balance] %s: %s: %g is outside %g..%g; %g is used", _asset, field.c_str(),
                    static_cast<double>(v), static_cast<double>(lo), static_cast<double>(hi),
                    static_cast<double>(to));
        v = to;
        ++changed;
    }
    // min <= max, else max is raised to min.
    template <class T> void Ordered(T& min, T& max, const std::string& field) {
        // Equal ends pass. Call this after both ends are bounded: max then takes a min already in
        // range and needs no second check. Ends of 8 and 3 become 8 and 8.
        if (!(max < min)) return;
        Log::Errorf("[Balance] %s: %s: the maximum is below the minimum; the minimum is used for both",
                    _asset, field.c_str());
        max = min;
        ++changed;
    }
    // Call this before walking the list, so that the loop and its log lines stay within kMaxRows.
    // Dropping rows counts as one change however many go: 1200 rows keep the first 1000 and add 1.
    template <class Row> void Rows(std::vector<Row>& rows, const std::string& field) {
        if (static_cast<int>(rows.size()) <= BalanceLimits::kMaxRows) return;
        Log::Errorf("[Balance] %s: %s: %zu rows, more than the %d allowed; the rest are dropped", _asset,
                    field.c_str(), rows.size(), BalanceLimits::kMaxRows);
        rows.resize(static_cast<size_t>(BalanceLimits::kMaxRows));
        ++changed;
    }
    // Builds the path shown in the log, such as "mLevelsInfo[3].MinCount". A nested list passes
    // its own path as `list`, giving "mData[2].Info[0].Weight".
    static std::string At(const char* list, size_t i, const char* field) {
        return std::string(list) + "[" + std::to_string(i) + "]." + field;
    }

    int changed = 0;

private:
    const char* _asset;
};

// Counts drawn in [MinCount, MaxCount] for a level-range row.
template <class Row> void CountRows(Bounds& b, std::vector<Row>& rows, const char* list, int maxCount) {
    b.Rows(rows, list);
    for (size_t i = 0; i < rows.size(); ++i) {
        b.Int(rows[i].MinCount, 0, maxCount, Bounds::At(list, i, "MinCount"));
        b.Int(rows[i].MaxCount, 0, maxCount, Bounds::At(list, i, "MaxCount"));
        // With a limit of 100, a row of 120..150 is already 100..100 here and passes. A row of
        // 50..-3 has its maximum raised to 0 and then to 50, so one field can count twice. The
        // bounded maximum also leaves room for the + 1 in GetCount.
        b.Ordered(rows[i].MinCount, rows[i].MaxCount, Bounds::At(list, i, "MaxCount"));
    }
}

} // namespace

// Each block handles one asset with its own Bounds, which ties the log prefix and the count to
// that asset. The blocks don't depend on one another, but inside each one lists are trimmed first,
// then values bounded, then pairs ordered.
int BalanceLimits::Apply(ScriptConfigManager& a) {
    int changed = 0;
    {
        Bounds b("Config/UpgradeCoinConfig");
        b.Rows(a.UpgradeCoinConfig.UpgradCoins, "UpgradCoins");
        for (size_t i = 0; i < a.UpgradeCoinConfig.UpgradCoins.size(); ++i)
            b.Int(a.UpgradeCoinConfig.UpgradCoins[i], 0, Const::MAXINT,
                  "UpgradCoins[" + std::to_string(i) + "]");
        changed += b.changed;
    }
    {
        Bounds b("Config/LevelConfig");
        ::LevelConfig& c = a.LevelConfig;
        // 0 is a legal interval, which GetLevelLength handles without dividing. A negative one
        // also ends as 0.
        b.Int(c.mSpecialLvIntervalCount, 0, kMaxRows, "mSpecialLvIntervalCount");
        b.Int(c.mSpecialCount, 0, kMaxSegments, "mSpecialCount");
        CountRows(b, c.mLevelsInfo, "mLevelsInfo", kMaxSegments);
        b.Rows(c.mLevelDifficultyInfo, "mLevelDifficultyInfo");
        for (size_t i = 0; i < c.mLevelDifficultyInfo.size(); ++i) {
            LevelDifficultyInfo& r = c.mLevelDifficultyInfo[i];
            // With each weight capped at 1000000, the int total in GetDifficulty is at most
            // 3000000.
            b.Int(r.Normal, 0, kMaxWeight, Bounds::At("mLevelDifficultyInfo", i, "Normal"));
            b.Int(r.Medium, 0, kMaxWeight, Bounds::At("mLevelDifficultyInfo", i, "Medium"));
            b.Int(r.Higher, 0, kMaxWeight, Bounds::At("mLevelDifficultyInfo", i, "Higher"));
        }
        changed += b.changed;
    }
    {
        Bounds b("Config/LevelDiffIDsConfig");
        ::LevelDiffIDsConfig& c = a.LevelDiffIDsConfig;
        // The pairs hold addresses, so although each pair is copied by the loop, the repairs land
        // in the asset's own lists.
        for (auto [list, name] :
             {std::pair{&c.mNormal, "mNormal"}, {&c.mMedium, "mMedium"}, {&c.mHigher, "mHigher"}}) {
            b.Rows(*list, name);
            for (size_t i = 0; i < list->size(); ++i)
                b.Int((*list)[i], 0, kMaxSegmentId, std::string(name) + "[" + std::to_string(i) + "]");
        }
        changed += b.changed;
    }
    {
        Bounds b("Config/BossGeneratorConfig");
        CountRows(b, a.BossGeneratorConfig.mBossGeneratorInfo, "mBossGeneratorInfo", kMaxHorde);
        changed += b.changed;
    }
    {
        Bounds b("Config/BossGeneratorRandomConfig");
        auto& rows = a.BossGeneratorRandomConfig.mBossGeneratorRandomInfo;
        b.Rows(rows, "mBossGeneratorRandomInfo");
        for (size_t i = 0; i < rows.size(); ++i) {
            b.Int(rows[i].Weight, 0, kMaxWeight, Bounds::At("mBossGeneratorRandomInfo", i, "Weight"));
            b.Float(rows[i].MinRatio, 0, kMaxRatio, Bounds::At("mBossGeneratorRandomInfo", i, "MinRatio"));
            b.Float(rows[i].MaxRatio, 0, kMaxRatio, Bounds::At("mBossGeneratorRandomInfo", i, "MaxRatio"));
            // NaN would pass the comparison in Ordered, so both ratios go through Float first. A
            // band of 1.5..NaN becomes 1.5..0 and then 1.5..1.5.
            b.Ordered(rows[i].MinRatio, rows[i].MaxRatio,
                      Bounds::At("mBossGeneratorRandomInfo", i, "MaxRatio"));
        }
        changed += b.changed;
    }
    {
        Bounds b("Config/TargetRoleDataConfig");
        auto& rows = a.TargetRoleDataConfig.mData;
        b.Rows(rows, "mData");
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string list = "mData[" + std::to_string(i) + "].Info";
            b.Rows(rows[i].Info, list);
            for (size_t k = 0; k < rows[i].Info.size(); ++k) {
                b.Int(rows[i].Info[k].Weight, 0, kMaxWeight, Bounds::At(list.c_str(), k, "Weight"));
                // The lower bound is 1 here, unlike the weights, where 0 is accepted.
                b.Int(rows[i].Info[k].number, 1, kMaxSoldierNumber, Bounds::At(list.c_str(), k, "number"));
            }
        }
        changed += b.changed;
    }
    {
        Bounds b("Config/InitRoleNumberConfig");
        auto& rows = a.InitRoleNumberConfig.mData;
        b.Rows(rows, "mData");
        for (size_t i = 0; i < rows.size(); ++i)
            b.Int(rows[i].number, 1, kMaxSoldierNumber, Bounds::At("mData", i, "number"));
        changed += b.changed;
    }
    {
        Bounds b("Config/TargetHPPreConfig");
        auto& rows = a.TargetHPPreConfig.mData;
        b.Rows(rows, "mData");
        for (size_t i = 0; i < rows.size(); ++i)
            b.Int(rows[i].Pre, 0, kMaxHpMultiplier, Bounds::At("mData", i, "Pre"));
        changed += b.changed;
    }
    // 0 means that no check above had to change anything.
    return changed;
}
