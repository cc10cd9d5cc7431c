// The key/value store: in-memory entries, load with damage detection, atomic saves and
// the one-second debounce.
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/AtomicFile.h"

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace {

bool SameEntry(const KeyValueEntry& a, const KeyValueEntry& b) {
    if (a.index() != b.index()) return false;
    if (const auto* fa = std::get_if<float>(&a)) {
        // Bitwise, so a NaN equals itself and 0 differs from -0.
        const float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

} // namespace

void KeyValueStore::SetDirectory(std::string_view directory) {
    // The restore is written back just below and the reload then finds a whole file: a
    // second binding of the same folder (start-up binds it, then the window host) must not
    // take away the player's word about it.
    std::string_view bound = directory;
    while (bound.size() > 1 && bound.back() == '/')
        bound.remove_suffix(1);
    const bool notice = _restoredNotice && !_directory.empty() && bound == _directory;
    if (_dirty) Save();
    _writer.Wait();
    CollectResults();
    _lock.Release();
    _lockError.clear();
    _directory.assign(directory);
    while (_directory.size() > 1 && _directory.back() == '/')
        _directory.pop_back();
    _directoryReady = false;
    if (_directory.empty()) {
        _path.clear();
        _tempPath.clear();
        _previousPath.clear();
    } else {
        _path = _directory + "/" + std::string(kFileName);
        _tempPath = _path + ".tmp";
        _previousPath = _path + std::string(kPreviousSuffix);
        std::string error;
        if (AtomicFile::EnsureDirectory(_directory, error)) {
            if (!_lock.Acquire(_path + std::string(kLockSuffix), _lockError))
                Log::Errorf("[Storage] %s; this process reads it but saves nothing", _lockError.c_str());
        } else {
            // Saves retry the folder; the lock is taken once it exists.
            Log::Errorf("[Storage] %s", error.c_str());
        }
    }
    _writer.SetPaths(_path, _tempPath, _previousPath);
    Load();
    _restoredNotice = _restoredNotice || notice;
}

bool KeyValueStore::LoadGeneration(const std::string& path, KeyValueMap& out, std::vector<uint8_t>& bytes,
                                   bool& present) {
    out.clear();
    std::string error;
    const AtomicFile::ReadResult read = AtomicFile::ReadAll(path, kMaxFileBytes, bytes, error);
    present = read != AtomicFile::ReadResult::Missing;
    if (read == AtomicFile::ReadResult::Missing) return false;
    if (read == AtomicFile::ReadResult::Failed) {
        // Unreadable but not known damaged (permissions, I/O): leave it where it is.
        Log::Errorf("[Storage] %s", error.c_str());
        bytes.clear();
        return false;
    }
    if (read == AtomicFile::ReadResult::Ok) {
        if (KeyValueFile::Decode(bytes.data(), bytes.size(), out, error)) return true;
        error = "\"" + path + "\" is damaged (" + error + ")";
    } else {
        bytes.clear(); // refused without reading: nothing to salvage
    }
    // Never deleted: the bytes stay under a new name for whoever wants to look.
    std::string why;
    const std::string aside = AtomicFile::SetAside(path, why);
    if (aside.empty())
        Log::Errorf("[Storage] %s; %s", error.c_str(), why.c_str());
    else
        Log::Errorf("[Storage] %s; moved to \"%s\"", error.c_str(), aside.c_str());
    return false;
}

void KeyValueStore::Load() {
    _writer.Wait(); // a save in flight must not land after the contents were read
    CollectResults();
    _entries.clear();
    _dirty = false;
    _dirtySince = -1;
    _restoredNotice = false;
    _loadSource = LoadSource::Nothing;
    if (_path.empty()) return;

    bool currentPresent = false, previousPresent = false;
    std::vector<uint8_t> currentBytes;
    if (LoadGeneration(_path, _entries, currentBytes, currentPresent)) {
        _loadSource = LoadSource::Current;
        return;
    }
    KeyValueMap previous;
    if (LoadGeneration(_previousPath, previous, _buffer, previousPresent)) {
        _entries = std::move(previous);
        _loadSource = LoadSource::Previous;
        Log::Errorf("[Storage] \"%s\" %s; restored %zu entries from the previous save \"%s\"", _path.c_str(),
                    currentPresent ? "could not be used" : "is missing", _entries.size(),
                    _previousPath.c_str());
    } else if (currentPresent || previousPresent) {
        // Both generations are damaged: keep every entry that still reads, the newer file's first.
        KeyValueMap salvaged;
        KeyValueFile::Salvage(currentBytes.data(), currentBytes.size(), _entries);
        KeyValueFile::Salvage(_buffer.data(), _buffer.size(), salvaged);
        for (auto& [key, value] : salvaged)
            _entries.emplace(key, std::move(value));
        if (_entries.empty()) {
            Log::Errorf("[Storage] nothing could be read from \"%s\" or \"%s\"; starting from defaults",
                        _path.c_str(), _previousPath.c_str());
            return;
        }
        _loadSource = LoadSource::Salvaged;
        Log::Errorf("[Storage] salvaged %zu entries from the damaged \"%s\" and \"%s\"", _entries.size(),
                    _path.c_str(), _previousPath.c_str());
    } else {
        return; // a first start
    }
    // What was restored goes back to disk as a whole current file at the next save.
    _restoredNotice = true;
    MarkDirty();
}

bool KeyValueStore::TakeRestoredNotice() {
    const bool notice = _restoredNotice;
    _restoredNotice = false;
    return notice;
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = _entries.find(key);
    if (it == _entries.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

void KeyValueStore::SetInt(std::string_view key, int32_t value) {
    Put(key, KeyValueEntry(std::in_place_type<int32_t>, value));
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    Put(key, KeyValueEntry(std::in_place_type<float>, value));
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    // Overwriting text in place keeps the entry's capacity; no temporary string needed.
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        if (auto* s = std::get_if<std::string>(&it->second)) {
            if (*s == value) return;
            s->assign(value);
            MarkDirty();
            return;
        }
    }
    Put(key, KeyValueEntry(std::in_place_type<std::string>, value));
}

void KeyValueStore::Put(std::string_view key, KeyValueEntry&& value) {
    auto it = _entries.find(key);
    if (it == _entries.end()) {
        _entries.emplace(std::string(key), std::move(value));
    } else {
        if (SameEntry(it->second, value)) return; // nothing to write
        it->second = std::move(value);
    }
    MarkDirty();
}

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end()) return;
    _entries.erase(it);
    MarkDirty();
}

void KeyValueStore::DeleteAll() {
    if (_entries.empty()) return;
    _entries.clear();
    MarkDirty();
}

void KeyValueStore::MarkDirty() {
    _dirty = true;
}

bool KeyValueStore::Submit() {
    if (!_lock.held()) {
        // Another process owns the folder: said once when binding, never written.
        if (!_lockError.empty()) return false;
        // The folder may only now exist (it could not be made at start-up); try once more.
        std::string error;
        if (!AtomicFile::EnsureDirectory(_directory, error) ||
            !_lock.Acquire(_path + std::string(kLockSuffix), _lockError)) {
            Log::Errorf("[Storage] not saved: %s", (_lockError.empty() ? error : _lockError).c_str());
            return false;
        }
        _directoryReady = true;
    }
    if (!_directoryReady) {
        std::string error;
        if (!AtomicFile::EnsureDirectory(_directory, error)) {
            Log::Errorf("[Storage] not saved: %s", error.c_str());
            return false;
        }
        _directoryReady = true;
    }
    KeyValueFile::Encode(_entries, _buffer);
    if (_buffer.size() > kMaxFileBytes) {
        // A file the next start would refuse must never replace a good one.
        Log::Errorf("[Storage] not saved: the store would take %zu bytes, more than the %zu allowed",
                    _buffer.size(), kMaxFileBytes);
        return false;
    }
    _lastSubmitted = _writer.Submit(_buffer);
    _dirty = false;
    _dirtySince = -1;
    return true;
}

void KeyValueStore::CollectResults() {
    if (!_writer.TakeResult(_result)) return;
    if (_result.failed) {
        _directoryReady = false;
        Log::Errorf("[Storage] not saved: %s", _result.message.c_str());
        // Only the newest snapshot matters: a failure it has superseded changes nothing.
        if (_result.sequence == _lastSubmitted) _dirty = true;
    } else if (!_result.message.empty()) {
        Log::Warningf("[Storage] %s", _result.message.c_str());
    }
}

void KeyValueStore::Save() {
    if (_dirty && !_path.empty()) Submit();
    Flush();
}

void KeyValueStore::Flush() {
    _writer.Wait();
    CollectResults();
}

void KeyValueStore::SaveAsync() {
    CollectResults();
    if (_dirty && !_path.empty()) Submit();
}

void KeyValueStore::Tick(double realtimeSeconds) {
    CollectResults();
    if (!_dirty) return;
    // A clock that went backwards (a new host clock) restarts the wait rather than stalling it.
    if (_dirtySince < 0 || realtimeSeconds < _dirtySince) {
        _dirtySince = realtimeSeconds;
        return;
    }
    if (realtimeSeconds - _dirtySince < kSaveDelaySeconds) return;
    SaveAsync();
    // A save that could not start waits another full delay instead of retrying (and logging)
    // every frame; one that fails on the writer is seen by a later tick and waits the same.
    if (_dirty) _dirtySince = realtimeSeconds;
}

std::string KeyValueStore::DefaultDirectory() {
    // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return std::string(xdg) + "/squadrun";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr) home = pw->pw_dir;
    }
    if (home == nullptr || home[0] == '\0') {
        Log::Error("[Storage] no home folder; the store is kept in memory only");
        return {};
    }
    return std::string(home) + "/.local/share/squadrun";
}
