#include "UI/PeopleNumUI.h"

#include "Level/LevelController.h"
#include "Platform/Render/Camera.h"
#include "Shell/MessageCenter.h"
#include "Shell/MessageID.h"

#include <string>

using Extend::Event::MakeCallback;

void PeopleNumUI::Start() {
    camera = Camera::main();
    if (!_listening)
        MessageCenter::AddListener(MessageID::UPDATE_ROLE_NUMBER,
                                   MakeCallback<&PeopleNumUI::UpdateValue>(this));
    _listening = true;
    if (LevelController* lc = LevelController::Instance()) UpdateValue(lc->RoleNumber());
    if (Camera* c = camera.Get())
        if (UIText* t = TextNum.Get()) t->transform()->SetLocalRotation(c->transform()->localRotation());
}

void PeopleNumUI::OnDestroy() {
    if (_listening)
        MessageCenter::RemoveListener(MessageID::UPDATE_ROLE_NUMBER,
                                      MakeCallback<&PeopleNumUI::UpdateValue>(this));
    _listening = false;
}

void PeopleNumUI::UpdateValue(int val) {
    if (UIText* t = TextNum.Get()) t->SetText(std::to_string(val));
}
