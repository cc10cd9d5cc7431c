#include "Config/ConfigLoadTool.h"

#include "Balance/TextFormat.h"
#include "Config/ConfigConst.h"
#include "Platform/Resources/ResourceFiles.h"
#include "Shell/MDebug.h"

std::string ConfigLoadTool::ShortName(std::string_view className) {
    size_t dot = className.rfind('.');
    return std::string(dot == std::string_view::npos ? className : className.substr(dot + 1));
}

bool ConfigLoadTool::LoadAsset(std::string_view shortName, TableAsset& asset, bool& exists,
                               const NrbfTypeHints* hints) {
    std::string path = TextFormat::Format(ConfigConst::ConfigLoadPath, shortName);
    exists = ResourceFiles::Exists(path, ".bytes");
    if (!exists) return false;
    std::vector<uint8_t> bytes;
    if (!ResourceFiles::LoadBytes(path, bytes, ".bytes")) return false;
    // The bytes are released here: the records are copied out of the graph by the caller.
    return asset.Load(bytes, path, hints);
}

bool ConfigLoadTool::CheckAsset(const TableAsset& asset, std::string_view recordClass,
                                const std::vector<std::string_view>& fields) {
    std::string container = std::string(recordClass) + "Config";
    if (asset.containerClass() != container) {
        MDebug::LogError("[Config] " + asset.assetName() + " holds a " + asset.containerClass() +
                         ", expected " + container);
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
