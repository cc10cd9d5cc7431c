// Text helpers of the table store: newline markers, the "empty or 0" rule for optional
// names, quote stripping and splitting lists out of a text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ConfigParse {
public:
    ConfigParse() = delete;

    // Every backslash-n pair becomes a newline, then every "/n" does.
    [[nodiscard]] static std::string ReplaceNewLineSymbol(std::string_view str);
    // True when the text is empty or exactly "0" (the tables' way of writing "none").
    [[nodiscard]] static bool StringIsNull(std::string_view str);
    // Without its first and last characters when it starts with a double quote.
    [[nodiscard]] static std::string DelQuotationMarks(std::string_view str);
    // The pieces between `factor`s, empty ones kept except one empty last piece; no list at
    // all when StringIsNull(str).
    [[nodiscard]] static std::optional<std::vector<std::string>> ToStringList(std::string_view str,
                                                                              char factor);
    // The numbers of the non-empty pieces (a piece that is not a number is logged and skipped).
    [[nodiscard]] static std::vector<int32_t> ToIntList(std::string_view str, char factor);
    // The same for unsigned ids.
    [[nodiscard]] static std::vector<uint32_t> ToUintList(std::string_view str, char factor);
};
