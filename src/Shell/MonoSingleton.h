// Base of the managers that are components: found in the loaded scenes, or created on first
// use as a child of the "Main" object (sharing its lifetime). Main thread only.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Scene.h"
#include "Platform/Core/Transform.h"

#include <string>

namespace MonoSingletonDetail {
// "SoundManager" for class SoundManager: the object name a created instance gets.
std::string TypeName(const char* mangled);

template <class T> T* FindInScenes() {
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()})
        for (GameObject* root : scene->roots())
            if (root->IsAlive())
                if (T* t = root->GetComponentInChildren<T>(false)) return t;
    return nullptr;
}
} // namespace MonoSingletonDetail

template <class T> class MonoSingleton : public Component {
public:
    // The instance in the scenes, else a new one under "Main"; nullptr when neither exists.
    static T* Instance() {
        if (T* t = m_Instance.Get()) return t;
        m_Instance = MonoSingletonDetail::FindInScenes<T>();
        if (T* t = m_Instance.Get()) return t;
        GameObject* main = GameObject::Find("Main");
        if (!main) return nullptr;
        GameObject* go =
            GameObject::Create(MonoSingletonDetail::TypeName(typeid(T).name()), main->transform());
        T* created = go->AddComponent<T>(); // the constructor below registers it
        m_Instance = created;
        return created;
    }

    virtual void Initialize() {}

    void OnApplicationQuit() override { m_Instance.Reset(); }

protected:
    // A second component of the same class is neither registered nor destroyed.
    explicit MonoSingleton(bool registerSelf = true) {
        // Through the Object base: T is not constructed yet, so no cast to T* here.
        if (registerSelf && !m_Instance.Get()) m_Instance = Ref<T>::FromObject(this);
    }

    static inline Ref<T> m_Instance;
};
