#include "Platform/Core/Object.h"

#include "Platform/Core/Engine.h"

#include <cassert>
#include <vector>

namespace {
// Slot 0 is the null handle. Dead slots are reused with a new generation.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct HandleTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeList;
    int nextInstanceId = 1;
};
HandleTable& Table() {
    static HandleTable table;
    return table;
}
} // namespace

Object::Object() : _instanceId(0), _handleIndex(0), _handleGeneration(0) {
    auto& t = Table();
    _instanceId = t.nextInstanceId++;
    if (!t.freeList.empty()) {
        _handleIndex = t.freeList.back();
        t.freeList.pop_back();
    } else {
        _handleIndex = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(Slot{});
    }
    Slot& s = t.slots[_handleIndex];
    s.object = this;
    _handleGeneration = s.generation;
}

Object::~Object() {
    KillHandle();
}

void Object::KillHandle() {
    if (_handleIndex == 0) return;
    auto& t = Table();
    Slot& s = t.slots[_handleIndex];
    if (s.object == this) {
        s.object = nullptr;
        ++s.generation;
        t.freeList.push_back(_handleIndex);
    }
    _handleIndex = 0;
}

Object* Object::Resolve(uint32_t index, uint32_t generation) {
    auto& t = Table();
    if (index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[index];
    return s.generation == generation ? s.object : nullptr;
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
