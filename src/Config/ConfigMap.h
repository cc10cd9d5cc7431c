// The records of one table by id, kept in the order they were added: that order is the
// table's enumeration order, which lists and queries preserve. The index is one open-addressed
// array of entry positions (no allocation per record: a table of 500 loads with two).
#pragma once

#include <cstdint>
#include <memory>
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
        if (!value || ContainsKey(key)) return false;
        if ((_entries.size() + 1) * 2 > _slots.size()) Rehash(_entries.size() + 1);
        _entries.push_back({key, std::move(value)});
        _slots[FreeSlot(key)] = static_cast<uint32_t>(_entries.size());
        return true;
    }
    void Reserve(size_t n) {
        _entries.reserve(n);
        if (n * 2 > _slots.size()) Rehash(n);
    }
    [[nodiscard]] const T* Find(uint32_t key) const {
        if (_slots.empty()) return nullptr;
        for (size_t s = Home(key);; s = (s + 1) & (_slots.size() - 1)) {
            const uint32_t at = _slots[s];
            if (at == 0) return nullptr;
            if (_entries[at - 1].key == key) return _entries[at - 1].value.get();
        }
    }
    [[nodiscard]] bool ContainsKey(uint32_t key) const { return Find(key) != nullptr; }
    [[nodiscard]] size_t size() const { return _entries.size(); }
    [[nodiscard]] auto begin() const { return _entries.begin(); }
    [[nodiscard]] auto end() const { return _entries.end(); }
    [[nodiscard]] auto begin() { return _entries.begin(); }
    [[nodiscard]] auto end() { return _entries.end(); }

private:
    std::vector<Entry> _entries;
    std::vector<uint32_t> _slots; // position in _entries + 1, 0 for free; a power of two, at most half full

    [[nodiscard]] size_t Home(uint32_t key) const {
        return (static_cast<uint64_t>(key) * 0x9E3779B97F4A7C15ull >> 32) & (_slots.size() - 1);
    }
    [[nodiscard]] size_t FreeSlot(uint32_t key) const {
        size_t s = Home(key);
        while (_slots[s] != 0)
            s = (s + 1) & (_slots.size() - 1);
        return s;
    }
    void Rehash(size_t entries) {
        size_t size = 16;
        while (size < entries * 2)
            size *= 2;
        _slots.assign(size, 0);
        for (size_t i = 0; i < _entries.size(); ++i)
            _slots[FreeSlot(_entries[i].key)] = static_cast<uint32_t>(i + 1);
    }
};

} // namespace Config::Internal
