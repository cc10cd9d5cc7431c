// Scene data kept across loads; its fields are set on the scene object and read by nobody.
#pragma once

#include "Shell/MonoSingleton.h"

class FixedSceneIndex : public MonoSingleton<FixedSceneIndex> {
public:
    bool IsFixed = false;
    int SceneIndex = 0;

    FixedSceneIndex() { SkipFrameCallbacks(); }
    void Awake() override { Object::DontDestroyOnLoad(gameObject()); }
};
