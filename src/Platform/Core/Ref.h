// Handle to a scene object or component that reads as empty once it is destroyed.
// Cheap to copy (two integers); keep these, not raw pointers, across frames.
#pragma once

#include "Platform/Core/Object.h"

#include <cstddef>
#include <type_traits>

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            _index = p->handleIndex();
            _generation = p->handleGeneration();
        }
    }
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // A handle to `object` taken through its Object base, for use while T is still being
    // constructed (a base class registering the object it is part of).
    static Ref FromObject(const Object* object) {
        Ref r;
        if (object) {
            r._index = object->handleIndex();
            r._generation = object->handleGeneration();
        }
        return r;
    }

    [[nodiscard]] T* Get() const {
        if (_index == 0) return nullptr;
        return static_cast<T*>(Object::Resolve(_index, _generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return _index == o._index && _generation == o._generation; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { _index = _generation = 0; }
    [[nodiscard]] bool IsSet() const { return _index != 0; } // was set, alive or not

private:
    uint32_t _index = 0;
    uint32_t _generation = 0;
};
