#include "Config/ConfigLoadTool.h"

#include "Balance/TextFormat.h"
#include "Config/ConfigConst.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Platform/Resources/ResourcePath.h"
#include "Shell/MDebug.h"

#include <fstream>
#include <iterator>

std::string ConfigLoadTool::ShortName(std::string_view className) {
    size_t dot = className.rfind('.');
    return std::string(dot == std::string_view::npos ? className : className.substr(dot + 1));
}

bool ConfigLoadTool::LoadAsset(std::string_view shortName, TableAsset& asset, bool& exists,
                               const NrbfTypeHints* hints, ChecksumLists* lists) {
    std::string path = TextFormat::Format(ConfigConst::ConfigLoadPath, shortName);
    const std::string file = ResourcePath::IsValid(path) ? ResourcePath::Find(path, ".bytes") : std::string();
    exists = !file.empty();
    if (!exists) return false;
    std::vector<uint8_t> bytes;
    if (!ResourceFiles::LoadFoundBytes(file, path, bytes)) return false; // found once, above
    ChecksumLists own;
    if (!ChecksumHolds(shortName, path, file, bytes, lists ? *lists : own)) return false;
    // The bytes are released here: the records are copied out of the graph by the caller.
    return asset.Load(bytes, path, hints);
}

const ConfigLoadTool::ChecksumLists::List& ConfigLoadTool::ChecksumLists::For(const std::string& listFile) {
    for (const List& l : _lists)
        if (l.file == listFile) return l;
    List& list = _lists.emplace_back();
    list.file = listFile;
    std::ifstream in(listFile, std::ios::binary);
    list.present = static_cast<bool>(in);
    if (!list.present) return list;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!TableChecksums::Parse(text, list.entries, list.error)) list.entries.clear(); // error says why
    return list;
}

bool ConfigLoadTool::ChecksumHolds(std::string_view shortName, const std::string& path,
                                   const std::string& file, const std::vector<uint8_t>& bytes,
                                   ChecksumLists& lists) {
    // The list that counts is the one beside the asset actually read: a root that overrides
    // a table brings its own list, or none. Tables without a list (tests, hand-made assets)
    // load unchecked; the game's own are always built with one.
    const size_t slash = file.rfind('/');
    const std::string listFile = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) +
                                 std::string(TableChecksums::kFileName);
    const ChecksumLists::List& list = lists.For(listFile);
    if (!list.present) return true;
    if (!list.error.empty()) {
        MDebug::LogError("[Config] " + listFile + " is damaged (" + list.error + "); " + path +
                         " is not loaded");
        return false;
    }
    auto it = list.entries.find(shortName);
    if (it == list.entries.end()) {
        MDebug::LogWarning("[Config] " + path + " is not in " + listFile + "; loaded unchecked");
        return true;
    }
    if (TableChecksums::Matches(it->second, bytes)) return true;
    // A flipped byte could otherwise load as a different price.
    MDebug::LogError("[Config] " + path + " does not match its checksum in " + listFile +
                     "; the game runs without that table");
    return false;
}

bool ConfigLoadTool::CheckAsset(const TableAsset& asset, std::string_view recordClass,
                                const std::vector<std::string_view>& fields) {
    // "<record>Config", compared in place: the expected name is built only for the error.
    constexpr std::string_view kSuffix = "Config";
    const std::string_view held = asset.containerClass();
    if (held.size() != recordClass.size() + kSuffix.size() || !held.starts_with(recordClass) ||
        !held.ends_with(kSuffix)) {
        MDebug::LogError("[Config] " + asset.assetName() + " holds a " + std::string(asset.containerClass()) +
                         ", expected " + std::string(recordClass) + std::string(kSuffix));
        return false;
    }
    return asset.CheckRecords(recordClass, fields);
}

void ConfigLoadTool::LogAbsent(std::string_view shortName, bool damaged) {
    if (damaged)
        MDebug::LogError("[Config] table " + std::string(shortName) +
                         " could not be loaded; the game goes on without it");
    else
        MDebug::LogWarning("[Config] no asset for table " + std::string(shortName) + "; the table is absent");
}
