// The bounds every balance asset is held to once loaded: rows per list, segment and horde
// counts, weights, ratios, prices and multipliers. A value past its bound is logged with the
// asset's file and field and brought to the bound, so one bad number can neither stall level
// generation nor overflow a draw, and the game goes on. The bounds are listed in docs/formats.md.
#pragma once

class ScriptConfigManager;

class BalanceLimits {
public:
    static constexpr int kMaxRows = 1000;          // rows of any list
    static constexpr int kMaxSegments = 100;       // road segments of one level
    static constexpr int kMaxHorde = 500;          // zombies of one finish
    static constexpr int kMaxWeight = 1000000;     // one row's weight; sums stay below 2^31
    static constexpr float kMaxRatio = 100.0f;     // zombie HP ratio
    static constexpr int kMaxSoldierNumber = 2048; // a soldier's number
    static constexpr int kMaxHpMultiplier = 10000; // column HP multiplier
    static constexpr int kMaxSegmentId = 10000;    // a road segment's number

    // Checks and bounds every asset the manager holds; returns how many values were changed.
    static int Apply(ScriptConfigManager& assets);
};
