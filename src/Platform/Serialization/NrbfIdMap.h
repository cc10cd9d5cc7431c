// Object or library id -> value, for the few ids a table message defines: the first ones sit
// in a short inline list (no allocation, one compare each); a message with many moves them to
// a hash map, so lookups never turn quadratic on hostile input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>

template <class V, size_t Inline> class NrbfIdMap {
public:
    [[nodiscard]] const V* Find(int32_t id) const {
        for (size_t i = 0; i < _count; ++i)
            if (_list[i].first == id) return &_list[i].second;
        if (_map.empty()) return nullptr;
        auto found = _map.find(id);
        return found == _map.end() ? nullptr : &found->second;
    }
    // False (and nothing changed) when the id is taken.
    bool Insert(int32_t id, V value) {
        if (Find(id)) return false;
        Put(id, std::move(value));
        return true;
    }
    // Adds, or replaces what the id held.
    void Assign(int32_t id, V value) {
        if (V* held = const_cast<V*>(Find(id))) {
            *held = std::move(value);
            return;
        }
        Put(id, std::move(value));
    }
    [[nodiscard]] size_t size() const { return _count + _map.size(); }
    [[nodiscard]] bool empty() const { return size() == 0; }
    // Calls f(id, value) for every entry, in no particular order.
    template <class F> void ForEach(F f) const {
        for (size_t i = 0; i < _count; ++i)
            f(_list[i].first, _list[i].second);
        for (auto& [id, v] : _map)
            f(id, v);
    }
    void clear() {
        _count = 0;
        _map.clear();
    }

private:
    std::array<std::pair<int32_t, V>, Inline> _list{};
    size_t _count = 0;
    std::unordered_map<int32_t, V> _map;

    void Put(int32_t id, V value) {
        if (_map.empty() && _count < Inline) {
            _list[_count++] = {id, std::move(value)};
            return;
        }
        if (_map.empty())
            for (size_t i = 0; i < _count; ++i)
                _map.emplace(_list[i].first, std::move(_list[i].second));
        _count = 0;
        _map.emplace(id, std::move(value));
    }
};
