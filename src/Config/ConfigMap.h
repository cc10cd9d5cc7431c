// The records of one table by id, kept in the order they were added: that order is the
// table's enumeration order, which lists and queries preserve.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Config::Internal {

template <class T> class ConfigMap {
public:
    struct Entry {
        uint32_t key;
        std::unique_ptr<T> value;
    };

    // Stores `value` under `key`; false (and nothing stored) when the key is already present.
    bool Add(uint32_t key, std::unique_ptr<T> value) {
        if (!value || _index.count(key)) return false;
        _index.emplace(key, _entries.size());
        _entries.push_back({key, std::move(value)});
        return true;
    }
    void Reserve(size_t n) {
        _entries.reserve(n);
        _index.reserve(n);
    }
    [[nodiscard]] const T* Find(uint32_t key) const {
        auto it = _index.find(key);
        return it == _index.end() ? nullptr : _entries[it->second].value.get();
    }
    [[nodiscard]] bool ContainsKey(uint32_t key) const { return _index.count(key) != 0; }
    [[nodiscard]] size_t size() const { return _entries.size(); }
    [[nodiscard]] auto begin() const { return _entries.begin(); }
    [[nodiscard]] auto end() const { return _entries.end(); }
    [[nodiscard]] auto begin() { return _entries.begin(); }
    [[nodiscard]] auto end() { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::unordered_map<uint32_t, size_t> _index;
};

} // namespace Config::Internal
