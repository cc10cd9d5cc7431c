/*
 * Gives each object an instance id and a slot in a growing table, so a handle of index and
 * generation can be checked after the object is gone. Construction claims a slot, KillHandle
 * retires it for reuse, and the static destroy calls pass on to the current engine. The table has
 * no locking.
 */
#include "Platform/Core/Object.h"

#include "Platform/Core/Engine.h"

#include <cassert>
#include <vector>

namespace {
struct HandleTable {
    std::vector<uint32_t> freeList;
    uint32_t capacity = 0;
    int nextInstanceId = 1;
};
HandleTable& Table() {
    static HandleTable table;
    return table;
}
} // namespace

// Moves the table, so a HandleSlot reference taken before this call dangles afterwards.
void Object::GrowSlots() {
    auto& t = Table();
    uint32_t newCapacity = t.capacity ? t.capacity * 2 : 1024;
    auto* grown = new HandleSlot[newCapacity];
    for (uint32_t i = 0; i < s_slotCount; ++i)
        grown[i] = s_slots[i];
    delete[] s_slots;
    s_slots = grown;
    t.capacity = newCapacity;
}

Object::Object() : _instanceId(0), _handleIndex(0), _handleGeneration(0) {
    auto& t = Table();
    _instanceId = t.nextInstanceId++;
    if (s_slotCount == 0) {
        GrowSlots();
        s_slotCount = 1; // slot 0 stays the null handle
    }
    if (!t.freeList.empty()) {
        _handleIndex = t.freeList.back();
        t.freeList.pop_back();
    } else {
        if (s_slotCount == t.capacity) GrowSlots();
        _handleIndex = s_slotCount++;
        s_slots[_handleIndex] = HandleSlot{};
    }
    HandleSlot& s = s_slots[_handleIndex];
    s.object = this;
    _handleGeneration = s.generation;
}

Object::~Object() {
    KillHandle();
}

// Raising the generation makes old handles fail: one holding slot 5, generation 1 finds generation
// 2 there. Zeroing the index makes a second call, such as the destructor's, harmless.
void Object::KillHandle() {
    if (_handleIndex == 0) return;
    auto& t = Table();
    HandleSlot& s = s_slots[_handleIndex];
    if (s.object == this) {
        s.object = nullptr;
        ++s.generation;
        t.freeList.push_back(_handleIndex);
    }
    _handleIndex = 0;
}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!obj || obj->_destroyRequested) return;
    Engine::Current().Destroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj) return;
    Engine::Current().DestroyImmediate(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    Engine::Current().DontDestroyOnLoad(obj);
}
