// A persistent key/value store backed by one file in a folder: integer, float and text
// entries, loaded whole, saved atomically, with a debounced save driven by Tick.
// Main thread only. The game reaches the process-wide store through PlayerPrefs.
#pragma once

#include "Platform/Storage/KeyValueFile.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KeyValueStore {
public:
    static constexpr std::string_view kFileName = "store.kv";
    // A change reaches disk this long after the first unsaved one, through Tick.
    static constexpr double kSaveDelaySeconds = 1.0;

    // An unbound store: works in memory, Save writes nothing.
    KeyValueStore() = default;
    // Bound to `directory` and loaded from it.
    explicit KeyValueStore(std::string_view directory) { SetDirectory(directory); }
    KeyValueStore(const KeyValueStore&) = delete; // one owner per file
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Saves pending changes to the current folder, then binds to `directory` and loads it.
    void SetDirectory(std::string_view directory);
    [[nodiscard]] const std::string& directory() const { return _directory; }
    [[nodiscard]] const std::string& filePath() const { return _path; }

    // Replaces the contents with the file's, dropping unsaved changes. A missing file is an
    // empty store; a damaged one is set aside and logged, and the store starts empty.
    void Load();

    // Reads return `defaultValue` when the key is absent or holds another type.
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    [[nodiscard]] bool HasKey(std::string_view key) const;
    [[nodiscard]] size_t Count() const { return _entries.size(); }

    // Writes replace the entry whatever type it held.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file now if anything changed since the last save.
    void Save();
    [[nodiscard]] bool IsDirty() const { return _dirty; }

    // Called every frame with the real-time clock: saves once a change has waited
    // kSaveDelaySeconds. Allocates nothing unless it saves.
    void Tick(double realtimeSeconds);

    // The folder a store lives in when none is given: $XDG_DATA_HOME/squadrun, else
    // $HOME/.local/share/squadrun.
    [[nodiscard]] static std::string DefaultDirectory();

private:
    void Put(std::string_view key, KeyValueEntry&& value);
    void MarkDirty();

    KeyValueMap _entries;
    std::string _directory;
    std::string _path;     // _directory / kFileName, kept so a save builds no paths
    std::string _tempPath; // written first, then renamed over _path
    std::vector<uint8_t> _buffer;
    bool _dirty = false;
    double _dirtySince = -1; // Tick time at which the pending change was first seen; <0 = not yet
};
