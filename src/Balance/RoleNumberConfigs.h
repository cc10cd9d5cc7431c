// Soldier numbers by level: the captives in columns, the squad's first soldier, and the
// column health multiplier.
#pragma once

#include "Shell/IRandomObject.h"

#include <vector>

class NumberInfo : public Extend::RandomTool::IRandomObject {
public:
    static constexpr bool kRecordType = true;
    int number = 0;
};

class TargetRoleInfo {
public:
    static constexpr bool kRecordType = true;
    int MinLevelID = 0; // works as the upper bound of the row's level range
    std::vector<NumberInfo> Info;
};

class TargetRoleDataConfig {
public:
    static constexpr bool kRecordType = true;
    std::vector<TargetRoleInfo> mData;
    // A captive's number for the level: a weighted draw from the first row whose MinLevelID is
    // at least levelID; 2 past the last row or for a row without numbers (logged).
    [[nodiscard]] int GetDataByLevelID(int levelID) const;
};

class InitRoleNumberInfo {
public:
    static constexpr bool kRecordType = true;
    int MinLevelID = 0;
    int number = 0;
};

class InitRoleNumberConfig {
public:
    static constexpr bool kRecordType = true;
    std::vector<InitRoleNumberInfo> mData;
    // The squad's first soldier's number: the first row whose MinLevelID is at least levelID; 2
    // past the last row.
    [[nodiscard]] int GetDataByLevelID(int levelID) const;
};

class TargetRolePre {
public:
    static constexpr bool kRecordType = true;
    int MaxLevelID = 0;
    int Pre = 0;
};

class TargetHPPreConfig {
public:
    static constexpr bool kRecordType = true;
    std::vector<TargetRolePre> mData;
    // The column health multiplier: the first row whose MaxLevelID is at least levelID, else the
    // last row's; 1 (logged) with no rows.
    [[nodiscard]] int GetDataByLevelID(int levelID) const;
};
