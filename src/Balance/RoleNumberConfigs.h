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
    [[nodiscard]] int GetDataByLevelID(int levelID) const;
};
