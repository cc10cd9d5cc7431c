// The key/value store: in-memory entries, load with damage detection, atomic saves and
// the one-second debounce.
#include "Platform/Storage/KeyValueStore.h"
#include "Platform/Core/Log.h"
#include "Platform/Storage/AtomicFile.h"

#include <cerrno>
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
    if (_dirty) Save();
    _directory.assign(directory);
    while (_directory.size() > 1 && _directory.back() == '/')
        _directory.pop_back();
    if (_directory.empty()) {
        _path.clear();
        _tempPath.clear();
    } else {
        _path = _directory + "/" + std::string(kFileName);
        _tempPath = _path + ".tmp";
    }
    Load();
}

void KeyValueStore::Load() {
    _entries.clear();
    _dirty = false;
    _dirtySince = -1;
    if (_path.empty()) return;

    int err = 0;
    if (!AtomicFile::ReadAll(_path, _buffer, err)) {
        if (err != ENOENT)
            Log::Errorf("[Storage] cannot read \"%s\": %s; starting from defaults", _path.c_str(),
                        std::strerror(err));
        return;
    }
    std::string error;
    if (!KeyValueFile::Decode(_buffer.data(), _buffer.size(), _entries, error)) {
        const std::string aside = AtomicFile::SetAside(_path);
        if (aside.empty())
            Log::Errorf("[Storage] \"%s\" is damaged (%s); starting from defaults", _path.c_str(),
                        error.c_str());
        else
            Log::Errorf("[Storage] \"%s\" is damaged (%s); moved to \"%s\", starting from defaults",
                        _path.c_str(), error.c_str(), aside.c_str());
    }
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

void KeyValueStore::Save() {
    if (!_dirty || _path.empty()) return;
    KeyValueFile::Encode(_entries, _buffer);
    if (!AtomicFile::EnsureDirectory(_directory)) return;
    if (!AtomicFile::Replace(_path, _tempPath, _buffer.data(), _buffer.size())) return;
    _dirty = false;
    _dirtySince = -1;
}

void KeyValueStore::Tick(double realtimeSeconds) {
    if (!_dirty) return;
    // A clock that went backwards (a new host clock) restarts the wait rather than stalling it.
    if (_dirtySince < 0 || realtimeSeconds < _dirtySince) {
        _dirtySince = realtimeSeconds;
        return;
    }
    if (realtimeSeconds - _dirtySince < kSaveDelaySeconds) return;
    Save();
    // A failed save waits another full delay instead of retrying (and logging) every frame.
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
