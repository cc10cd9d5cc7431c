// The enabled components of one render type, for the frame builder to walk without searching
// the scene. Components add themselves in OnEnable and leave in OnDisable (and destruction).
#pragma once

#include <cstddef>
#include <vector>

template <class T> class EnabledList {
public:
    // `slot` lives in the component and remembers its place; -1 when not listed.
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(_items.size());
        _items.push_back({item, &slot});
    }
    // Swaps the last entry into the hole: order is not kept, removal is O(1).
    void Remove(int& slot) {
        if (slot < 0) return;
        auto i = static_cast<size_t>(slot);
        _items[i] = _items.back();
        *_items[i].slot = slot;
        _items.pop_back();
        slot = -1;
    }
    [[nodiscard]] size_t size() const { return _items.size(); }
    [[nodiscard]] T* operator[](size_t i) const { return _items[i].item; }

private:
    struct Entry {
        T* item;
        int* slot;
    };
    std::vector<Entry> _items;
};
