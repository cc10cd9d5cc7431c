// The enabled components of one render type, for the frame builder to walk without searching
// the scene. Components hold a Slot: they join in OnEnable and leave in OnDisable, and the
// slot leaves by itself when the component is destroyed.
#pragma once

#include <cstddef>
#include <vector>

template <class T> class EnabledList {
public:
    // The one list of T's enabled components.
    [[nodiscard]] static EnabledList& Of() {
        static EnabledList list;
        return list;
    }

    // A component's place in its type's list.
    class Slot {
    public:
        Slot() = default;
        Slot(const Slot&) = delete; // the list points at it
        Slot& operator=(const Slot&) = delete;
        ~Slot() { Leave(); }

        void Join(T* item) { Of().Add(item, _index); }
        void Leave() { Of().Remove(_index); }

    private:
        int _index = -1;
    };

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
