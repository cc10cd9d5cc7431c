// Base of everything in a scene (objects and components): a name, an instance id and a
// handle slot that goes dead the moment the object is destroyed, so Ref<T> reads empty.
#pragma once

#include <cstddef>
#include <cstdint>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete; // objects are made by the engine and copied only by Instantiate
    Object& operator=(const Object&) = delete;

    [[nodiscard]] int GetInstanceID() const { return _instanceId; }
    // False from the moment Destroy is called (the memory stays valid until the end of the frame).
    [[nodiscard]] bool IsAlive() const { return !_destroyRequested; }
    [[nodiscard]] uint32_t handleIndex() const { return _handleIndex; }
    [[nodiscard]] uint32_t handleGeneration() const { return _handleGeneration; }

    // Destroys a game object (with its children and components) or a single component. The
    // object stops getting callbacks at once; memory is released at the end of the frame.
    static void Destroy(Object* obj, float delaySeconds = 0);
    // Destroys at once. For tools and teardown; never from inside a callback of the same object.
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

    // Resolves a handle; nullptr when the slot is dead or was reused. Inline: handles are
    // checked on every callback the message center and scheduler make.
    [[nodiscard]] static Object* Resolve(uint32_t index, uint32_t generation) {
        if (index >= s_slotCount) return nullptr;
        const HandleSlot& s = s_slots[index];
        return s.generation == generation ? s.object : nullptr;
    }

protected:
    friend class Engine;
    friend class GameObject;
    void KillHandle();
    bool _destroyRequested = false;

private:
    struct HandleSlot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static void GrowSlots();
    // Slot 0 is the null handle. Dead slots are reused with a new generation.
    static inline HandleSlot* s_slots = nullptr;
    static inline uint32_t s_slotCount = 0;

    int _instanceId;
    uint32_t _handleIndex;
    uint32_t _handleGeneration;
};
