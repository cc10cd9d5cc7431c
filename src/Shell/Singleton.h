// Base of the plain managers that live for the whole process (tables, profile, panels...).
// Instance() builds the manager on first use; nothing is ever torn down, so no manager can
// outlive another during exit. Main thread only, no locking.
#pragma once

template <class T> class Singleton {
public:
    // The one manager of this class, created with T's parameterless constructor on first use.
    static T& Instance() {
        if (instance == nullptr) instance = new T();
        return *instance;
    }

    // Loads or prepares the manager's state; Main calls it in its start-up order.
    virtual void Initialize() {}

    Singleton(const Singleton&) = delete; // one manager per process
    Singleton& operator=(const Singleton&) = delete;

protected:
    Singleton() = default;
    virtual ~Singleton() = default;

private:
    // Deliberately never deleted: managers live until the process ends.
    static inline T* instance = nullptr;
};
