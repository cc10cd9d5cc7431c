// Helpers shared by the profile's JSON records: typed member reads that say which member
// was wrong, so a damaged record is reported precisely.
#pragma once

#include "Platform/Serialization/JsonValue.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class RecordJson {
public:
    // Each returns false with `error` set when the member has the wrong shape; an absent or
    // null member leaves `out` as it is and succeeds.
    static bool ReadIds(const JsonValue& record, std::string_view member, std::vector<uint32_t>& out,
                        std::string& error);
    static bool ReadSlots(const JsonValue& record, std::string_view member, std::map<int32_t, uint32_t>& out,
                          std::string& error);
    static bool ReadTexts(const JsonValue& record, std::string_view member, std::vector<std::string>& out,
                          std::string& error);
    static bool ReadText(const JsonValue& record, std::string_view member, std::string& out,
                         std::string& error);

    // Parses `text` as a JSON object; false with `error` set otherwise.
    static bool ParseObject(std::string_view text, JsonValue& out, std::string& error);
};
