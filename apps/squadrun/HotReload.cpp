/*
 * Watches the table sources and the Config folder of each resource root, and reloads tables and
 * balance while the game runs. Start picks the output folder and records the file times; Poll
 * compares them with a new snapshot and calls Reload on a difference. Reload compiles the CSV
 * files in memory, writes them only if none failed, then has the config managers read again.
 * Before Start, both Poll and Reload do nothing.
 */
#include "HotReload.h"

#include "Balance/ScriptConfigManager.h"
#include "Config/ConfigManger.h"
#include "Platform/Core/Log.h"
#include "Platform/Resources/ResourcePath.h"
#include "TableCompile.h"

#include <vector>

#ifndef SR_TABLE_SOURCES
#define SR_TABLE_SOURCES "data/tables"
#endif

namespace fs = std::filesystem;

HotReload::HotReload(fs::path tableSources)
    : _tableSources(tableSources.empty() ? fs::path(SR_TABLE_SOURCES) : std::move(tableSources)) {}

void HotReload::Start() {
    // The first root is the build's generated assets, where tablec puts the tables.
    const auto& roots = ResourcePath::Roots();
    _tableAssets = roots.empty() ? fs::path("Resources/Config") : fs::path(roots.front()) / "Config";
    _seen = Snapshot();
    _started = true;
}

std::map<std::string, fs::file_time_type> HotReload::Snapshot() const {
    std::map<std::string, fs::file_time_type> files;
    std::vector<fs::path> folders{_tableSources};
    for (const std::string& root : ResourcePath::Roots())
        folders.push_back(fs::path(root) / "Config");
    for (const fs::path& folder : folders) {
        // A folder that cannot be listed adds no entries and does not stop the others from being
        // scanned.
        std::error_code ec;
        for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
             it.increment(ec)) {
            const fs::path& p = it->path();
            const std::string ext = p.extension().string();
            if (ext != ".csv" && ext != ".json" && ext != ".bytes") continue;
            std::error_code timeError;
            files[p.string()] = fs::last_write_time(p, timeError);
        }
    }
    return files;
}

void HotReload::Poll() {
    // The folders are listed on one call in 30, which keeps the disk work off the other frames.
    if (!_started || ++_frames % 30 != 0) return;
    auto now = Snapshot();
    if (now == _seen) return;
    std::string changed;
    // Any difference triggers the reload; this only picks one name for the log. The last changed
    // path in map order wins, and a removed file replaces it.
    for (const auto& [file, time] : now)
        if (auto it = _seen.find(file); it == _seen.end() || it->second != time) changed = file;
    for (const auto& [file, time] : _seen)
        if (!now.count(file)) changed = file;
    Reload(changed.c_str());
}

bool HotReload::Reload(const char* why) {
    if (!_started) return false;
    // Every CSV first: one bad table keeps all the tables as they are.
    std::vector<std::pair<fs::path, std::vector<uint8_t>>> compiled;
    bool tablesOk = true;
    std::error_code ec;
    for (auto it = fs::directory_iterator(_tableSources, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() != ".csv") continue;
        std::vector<uint8_t> bytes;
        std::string error;
        if (!TableCompile::Compile(it->path(), bytes, error)) {
            Log::Errorf("[Config] %s", error.c_str());
            tablesOk = false;
            continue;
        }
        // The result waits in memory under the source's stem, so items.csv becomes items.bytes,
        // and nothing is written until the whole folder has compiled.
        compiled.emplace_back(_tableAssets / (it->path().stem().string() + ".bytes"), std::move(bytes));
    }
    if (ec)
        Log::Warningf("[Config] hot reload: cannot list %s: %s", _tableSources.c_str(), ec.message().c_str());
    if (tablesOk) {
        fs::create_directories(_tableAssets, ec);
        for (auto& [target, bytes] : compiled)
            if (!TableCompile::WriteIfChanged(target, bytes)) {
                Log::Errorf("[Config] hot reload: cannot write %s", target.c_str());
                tablesOk = false;
            }
        ResourcePath::Rescan();
        // Reload stands first so that it runs even when a write failed; the other order would skip
        // it.
        tablesOk = ConfigManger::Instance().Reload() && tablesOk;
    } else {
        Log::Errorf("[Config] hot reload: the tables in use stay as they were");
    }
    // The balance is reloaded even when the tables failed, as the two do not depend on each other
    // here.
    const bool balanceOk = ScriptConfigManager::Instance().Reload();
    // It is also taken after a failure, so a bad table is not compiled again until some file
    // changes.
    _seen = Snapshot(); // our own writes are not a change to react to
    if (tablesOk && balanceOk)
        Log::Infof("[Config] hot reload (%s): tables and balance reloaded; the next level uses them", why);
    return tablesOk && balanceOk;
}
