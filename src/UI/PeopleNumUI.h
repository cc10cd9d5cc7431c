// The squad-size label that floats over the squad in the level scene; it faces the screen by
// taking the main camera's rotation and follows "UPDATE_ROLE_NUMBER".
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/UIText.h"

class Camera;

class PeopleNumUI : public Component {
public:
    PeopleNumUI() { SkipFrameCallbacks(); }

    Ref<Camera> camera;
    Ref<UIText> TextNum;

    void Start() override;
    void OnDestroy() override;
    void UpdateValue(int val);

private:
    bool _listening = false;
};
