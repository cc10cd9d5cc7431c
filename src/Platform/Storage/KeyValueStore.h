// A persistent key/value store backed by one file in a folder: integer, float and text
// entries, loaded whole, saved atomically by a writer thread with the previous generation
// kept beside the file, a debounced save driven by Tick, and a lock so one process owns the
// folder. Main thread only. The game reaches the process-wide store through PlayerPrefs.
#pragma once

#include "Platform/Storage/KeyValueFile.h"
#include "Platform/Storage/StoreLock.h"
#include "Platform/Storage/StoreWriter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class KeyValueStore {
public:
    static constexpr std::string_view kFileName = "store.kv";
    // The generation the last save replaced, kept whole beside the live file.
    static constexpr std::string_view kPreviousSuffix = ".prev";
    static constexpr std::string_view kLockSuffix = ".lock";
    // A profile is a few kilobytes; anything near this is not a store file.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;
    // A change reaches disk this long after the first unsaved one, through Tick.
    static constexpr double kSaveDelaySeconds = 1.0;

    // Where the loaded contents came from.
    enum class LoadSource { Nothing, Current, Previous, Salvaged };

    // An unbound store: works in memory, Save writes nothing.
    KeyValueStore() = default;
    // Bound to `directory` and loaded from it.
    explicit KeyValueStore(std::string_view directory) { SetDirectory(directory); }
    KeyValueStore(const KeyValueStore&) = delete; // one owner per file
    KeyValueStore& operator=(const KeyValueStore&) = delete;
    // Waits for a write in flight; unsaved changes are not written.
    ~KeyValueStore() = default;

    // Saves pending changes to the current folder, then binds to `directory` and loads it.
    void SetDirectory(std::string_view directory);
    [[nodiscard]] const std::string& directory() const { return _directory; }
    [[nodiscard]] const std::string& filePath() const { return _path; }

    // Replaces the contents with the file's, dropping unsaved changes. A missing file is an
    // empty store. A damaged one (or a FIFO, device, folder, or a file past kMaxFileBytes) is
    // logged and set aside, and the previous generation is loaded instead; when that fails
    // too, whatever entries of the two still read are salvaged.
    void Load();
    [[nodiscard]] LoadSource loadSource() const { return _loadSource; }
    // True once after a load that had to fall back to the previous generation or salvage,
    // so the game can tell the player; later calls return false.
    [[nodiscard]] bool TakeRestoredNotice();
    // False when another process holds the folder: the store then reads the file but never
    // writes it.
    [[nodiscard]] bool writable() const { return _lock.held(); }
    [[nodiscard]] const std::string& lockError() const { return _lockError; }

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

    // Writes the file now if anything changed since the last save and returns once it is
    // on disk (pause, quit, the back key), with any earlier handed-over save.
    void Save();
    // Hands a snapshot to the writer thread and returns at once: the main thread only
    // encodes the image. The file stays atomic; a failure is logged by a later Tick or Save
    // and the changes count as unsaved again.
    void SaveAsync();
    // Blocks until every handed-over snapshot is on disk (or has failed, which is logged).
    void Flush();
    [[nodiscard]] bool IsDirty() const { return _dirty; }

    // Called every frame with the real-time clock: saves (through the writer) once a change
    // has waited kSaveDelaySeconds, and logs what the writer reported. Allocates nothing
    // unless it saves.
    void Tick(double realtimeSeconds);

    // The folder a store lives in when none is given: $XDG_DATA_HOME/squadrun, else
    // $HOME/.local/share/squadrun.
    [[nodiscard]] static std::string DefaultDirectory();

private:
    void Put(std::string_view key, KeyValueEntry&& value);
    void MarkDirty();
    // Encodes and hands over; false (logged) when nothing could be handed over.
    bool Submit();
    // Logs what the writer reported and marks the store dirty again after a failed write.
    void CollectResults();
    // Reads one generation; logs and sets aside a damaged one. True when it read whole.
    bool LoadGeneration(const std::string& path, KeyValueMap& out, std::vector<uint8_t>& bytes,
                        bool& present);

    KeyValueMap _entries;
    std::string _directory;
    std::string _path;         // _directory / kFileName, kept so a save builds no paths
    std::string _tempPath;     // written first, then renamed over _path
    std::string _previousPath; // the generation before _path
    std::vector<uint8_t> _buffer;
    bool _dirty = false;
    bool _directoryReady = false; // the folder was there at the last save; checked again after a failure
    bool _restoredNotice = false;
    LoadSource _loadSource = LoadSource::Nothing;
    double _dirtySince = -1; // Tick time at which the pending change was first seen; <0 = not yet
    uint64_t _lastSubmitted = 0;
    StoreLock _lock;
    std::string _lockError;
    StoreWriter::Result _result;
    // Last, so it is destroyed first: its thread finishes before the paths it reads go.
    StoreWriter _writer;
};
