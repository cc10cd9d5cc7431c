// The squad-size label that floats over the squad. It follows "UPDATE_ROLE_NUMBER"; in the
// in-game screen it is a screen label placed every frame (through the main camera) `Gap` units
// above the highest soldier's own number, over the middle of the soldiers, hidden while no
// soldier is on screen.
#pragma once

#include "Platform/Core/Component.h"
#include "Platform/Core/Ref.h"
#include "Platform/Core/Vector3.h"
#include "Platform/UI/UIText.h"

class Camera;
class RoleBornManager;

class PeopleNumUI : public Component {
public:
    Ref<Camera> camera;
    Ref<UIText> TextNum;
    float Gap = 90; // interface units between the soldiers' numbers and this label

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void UpdateValue(int val);
    // The world point the label stands over: the middle of the living soldiers' span, at the
    // height of the highest soldier's number label (its feet + 2.35 without one); false for none.
    static bool SquadTop(const RoleBornManager& squad, Vector3& top);

private:
    bool _listening = false;
};
