/*
 * Turns raw table text into clean strings and lists. ToStringList does the splitting, and both
 * number lists go through ToNumbers, which converts its pieces one at a time. Bad input never
 * throws here: a piece that fails to convert is dropped and the rest are kept.
 */
#include "Config/ConfigParse.h"

#include "Shell/MDebug.h"

#include <charconv>

namespace {
// The search resumes behind the inserted text, so a replacement is not scanned again. `from` must
// not be empty, or the loop would not end.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

template <class N> std::vector<N> ToNumbers(std::string_view str, char factor) {
    std::vector<N> out;
    auto pieces = ConfigParse::ToStringList(str, factor);
    // A lone "0" means no list and gives an empty result, while "0,5" split at commas gives 0 and
    // 5.
    if (!pieces) return out;
    for (auto& p : *pieces) {
        if (p.empty()) continue;
        N v{};
        auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), v);
        // The whole piece must convert: "12x" stops early, and "-1" fails for unsigned ids.
        if (ec != std::errc() || end != p.data() + p.size()) {
            MDebug::LogError("[Config] \"" + p + "\" in \"" + std::string(str) + "\" is not a number");
            continue;
        }
        out.push_back(v);
    }
    return out;
}
} // namespace

std::string ConfigParse::ReplaceNewLineSymbol(std::string_view str) {
    return ReplaceAll(ReplaceAll(std::string(str), "\\n", "\n"), "/n", "\n");
}

bool ConfigParse::StringIsNull(std::string_view str) {
    return str.empty() || str == "0";
}

std::string ConfigParse::DelQuotationMarks(std::string_view str) {
    if (str.empty() || str.front() != '"') return std::string(str);
    return str.size() < 2 ? std::string() : std::string(str.substr(1, str.size() - 2));
}

std::optional<std::vector<std::string>> ConfigParse::ToStringList(std::string_view str, char factor) {
    if (StringIsNull(str)) return std::nullopt;
    std::vector<std::string> pieces;
    size_t start = 0;
    // Running one step past the last character closes the final piece. "1,,2," gives "1", "", "2"
    // and an empty tail, which is then removed.
    for (size_t i = 0; i <= str.size(); ++i)
        if (i == str.size() || str[i] == factor) {
            pieces.emplace_back(str.substr(start, i - start));
            start = i + 1;
        }
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    return pieces;
}

std::vector<int32_t> ConfigParse::ToIntList(std::string_view str, char factor) {
    return ToNumbers<int32_t>(str, factor);
}

std::vector<uint32_t> ConfigParse::ToUintList(std::string_view str, char factor) {
    return ToNumbers<uint32_t>(str, factor);
}
