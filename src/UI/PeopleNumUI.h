// The squad-size label that floats over the squad. It follows "UPDATE_ROLE_NUMBER"; in the
// in-game screen it is a screen label that stands `Height` world units above the running
// squad every frame (placed through the main camera), hidden while the squad is off screen.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/UI/UIText.h"

class Camera;

class PeopleNumUI : public Component {
public:
    Ref<Camera> camera;
    Ref<UIText> TextNum;
    float Height = 4.6f; // above the squad's feet, clear of the soldiers' own numbers

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void UpdateValue(int val);

private:
    bool _listening = false;
};
