// A list of callbacks raised together (scene loaded and the like). A callback added with an
// owner is dropped once the owner is destroyed; callbacks may add or remove during a raise.
#pragma once

#include "Platform/Core/Object.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args> class CallbackList {
public:
    int Add(std::function<void(Args...)> fn, const Object* owner = nullptr) {
        Entry e{++_nextId, std::move(fn), owner != nullptr, 0, 0};
        if (owner) {
            e.index = owner->handleIndex();
            e.generation = owner->handleGeneration();
        }
        _entries.push_back(std::move(e));
        return _nextId;
    }
    void Remove(int id) {
        for (auto& e : _entries)
            if (e.id == id) e.id = 0;
    }
    void Clear() { _entries.clear(); }
    [[nodiscard]] int count() const {
        int n = 0;
        for (auto& e : _entries)
            n += e.id != 0 ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        // Copy: a callback may add or remove entries while we walk.
        std::vector<Entry> now = _entries;
        for (auto& e : now) {
            if (e.id == 0 || !Live(e)) continue;
            if (e.owned && !Object::Resolve(e.index, e.generation)) continue;
            e.fn(args...);
        }
        std::erase_if(_entries, [](const Entry& e) {
            return e.id == 0 || (e.owned && !Object::Resolve(e.index, e.generation));
        });
    }

private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
        bool owned;
        uint32_t index, generation;
    };
    [[nodiscard]] bool Live(const Entry& e) const {
        for (auto& cur : _entries)
            if (cur.id == e.id) return true;
        return false;
    }
    std::vector<Entry> _entries;
    int _nextId = 0;
};
