/*
 * Builds the list of loaded tables and replaces it as a whole. LoadConfig expands the compile-time
 * type list, ConfigLoadTool reads each table, and a loaded one reaches Add, which keeps one entry
 * per record class. Reload moves the old list aside first and decides afterwards which of the two
 * stays. The GetConfig cache holds raw pointers into these entries, so it is emptied along with
 * them.
 */
#include "Config/ConfigManger.h"

#include "Config/ConfigLoadTool.h"
#include "Shell/MDebug.h"

void ConfigManger::Initialize() {
    Singleton<ConfigManger>::Initialize();
    Clear(); // a second start-up (a new Main, a test) reloads instead of doubling the tables
    LoadConfig();
}

template <class... T> void ConfigManger::LoadAll(Config::ConfigTypeList<T...>) {
    // In declaration order; a table that fails to load is simply absent. One pass reads each
    // checksum list once.
    ConfigLoadTool::ChecksumLists lists;
    (
        [this, &lists] {
            if (auto container = ConfigLoadTool::LoadConfig<T>(&lists)) AddConfig<T>(std::move(container));
        }(),
        ...);
}

void ConfigManger::LoadConfig() {
    LoadAll(Config::ConfigDataTypes{});
}

Config::Internal::ConfigBase<>* ConfigManger::Find(std::type_index record) const {
    for (auto& e : _configMaps)
        if (e.record == record) return e.container.get();
    return nullptr;
}

// The name pointer is stored, not copied, so its text must outlive the entry; AddConfig passes the
// static ClassName.
void ConfigManger::Add(std::type_index record, std::unique_ptr<Config::Internal::ConfigBase<>> container,
                       const char* name) {
    if (!container) return;
    if (Find(record)) {
        MDebug::LogError(std::string("[Config] table ") + name + " is registered twice; keeping the first");
        return;
    }
    _configMaps.push_back({record, std::move(container), name});
}

bool ConfigManger::Reload() {
    std::vector<Entry> previous = std::move(_configMaps);
    _configMaps.clear();
    _configMaps0.clear();
    LoadConfig();
    std::vector<const char*> missing;
    // Only tables present before are checked: if six of seven had loaded, those six must return,
    // while the seventh may appear or stay absent.
    for (const Entry& old : previous)
        if (!Find(old.record)) missing.push_back(old.name);
    if (!missing.empty()) {
        std::string names;
        for (const char* n : missing)
            names += (names.empty() ? "" : ", ") + std::string(n);
        MDebug::LogError("[Config] reload: " + std::to_string(missing.size()) +
                         " table(s) did not load again; keeping the old tables (" + names + ")");
        // The incomplete new set is retired too, not freed.
        for (Entry& e : _configMaps)
            _retired.push_back(std::move(e));
        _configMaps = std::move(previous);
        _configMaps0.clear();
        return false;
    }
    for (Entry& e : previous)
        _retired.push_back(std::move(e));
    return true;
}

void ConfigManger::Clear() {
    _configMaps.clear();
    _configMaps0.clear();
}
